#pragma once
#include <string>

// Folders the desktop fixes for every program, as engine paths (CP932, '\' separators).
namespace platform {

// For tests only: an absolute UTF-8 folder that stands in for the programs folder, so a test can
// install a game where the real one would need root.
inline constexpr const char* kProgramFilesTestVariable = "VV_TEST_PROGRAM_FILES";

// Where programs are installed for every user: "/opt". "" when the folder named by the test
// variable has no engine path.
std::string GetProgramFilesFolder();

}  // namespace platform
