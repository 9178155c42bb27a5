#pragma once
#include <string>

// The diagnostic sinks: every error and warning text goes to DebugLog, the kernel's per-command
// trace to DebugTrace. Both are switched off in the program: they format nothing, write nothing
// and return 0, so the visible effect of an error is always the failing operation's result.
int DebugLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
int DebugTrace(const char* format, ...) __attribute__((format(printf, 1, 2)));

// One line on standard error, the program's name, ": " and text (CP932), for a player or a game maker who
// started the program from a terminal. Unlike the sinks above it is always on.
void Tell(const std::string& text);
// The line telling that a file of the player's could not be written: what it holds, and where (the
// path as the file system spells it).
void TellUnwritten(const std::string& what, const std::string& path);
