#pragma once
#include <string>
#include <string_view>

// Standard error may stop taking what is written to it: a terminal paused with Control+S, the full
// pipe of a launcher that no longer reads it, a log reader that hangs. What the program says there
// never holds it: a line that cannot be written within kStandardErrorWaitMs is given up, and once
// one has been given up, later lines are tried once, without waiting, until standard error takes
// one again.
namespace platform {

inline constexpr int kStandardErrorWaitMs = 100;

// One line on standard error, the program's name, ": " and text (UTF-8), for a player or a game
// maker who started the program from a terminal: what failed, and what the program does instead.
// Any thread.
void SayLine(const std::string& text);

// Writes bytes to standard error, in one write where standard error is a pipe and they fit in one
// (so that lines said at once by two threads or two programs never interleave), waiting
// waitMs at most. Any thread; async-signal-safe.
void WriteStandardError(std::string_view bytes, int waitMs = kStandardErrorWaitMs);

}  // namespace platform
