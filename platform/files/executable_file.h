#pragma once
#include <string>
#include <string_view>

namespace platform {

// Whether the file at an engine path is a whole program this machine can start: a regular file
// holding an ELF executable of the running program's class, byte order and processor, whose
// header, program headers and section headers, and the bytes each of them describes, all lie
// within the file. A program cut short, or bytes that only carry a program's name, fail. why
// receives the reason (ASCII) when false. Nothing waits on a pipe or a device.
bool IsWholeExecutable(std::string_view enginePath, std::string& why);

}  // namespace platform
