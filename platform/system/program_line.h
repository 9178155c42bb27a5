#pragma once
#include <string>
#include <string_view>

namespace platform {

// One line on standard error, the program's name, ": " and text (UTF-8), for a player or a game
// maker who started the program from a terminal: what failed, and what the program does instead.
// Any thread.
void SayLine(const std::string& text);

// Writes bytes, in one write, to standard error. Any thread.
void WriteStandardError(std::string_view bytes);

}  // namespace platform
