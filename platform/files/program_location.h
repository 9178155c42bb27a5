#pragma once
#include <string>
#include <string_view>

// Where the running program lives and where a user's own files go. Paths here are the system's
// bytes (UTF-8 or not).
namespace platform {

// Records the program's argv[0] and the current folder; main calls it before anything asks for
// the program path.
void SetProgramArgument(const char* argv0);

// The absolute path the program was started by, symbolic links not followed, so a link to the
// program in a game's folder makes that folder the program folder. A name found through PATH
// (no '/' in argv[0]), or no recorded argument, gives /proc/self/exe instead. "" when unknown.
std::string GetProgramPath();

// $HOME when it is absolute, else the account's home folder from the password database; "" when
// neither is known.
std::string GetHomeFolder();

// $XDG_DATA_HOME when it is absolute, else GetHomeFolder()/.local/share; "" when neither is known.
std::string GetUserDataHome();

// Whether the current user may create and remove entries in an existing folder.
bool IsWritableDirectory(std::string_view enginePath);

}  // namespace platform
