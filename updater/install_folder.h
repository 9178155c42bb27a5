#pragma once
#include "platform/windows/message.h"

#include <string>

// Where the game is installed: the first folder holding the main program found in the default
// place, among the folders installed programs start in, or chosen by the user. Folders are
// engine paths; "" is none.

// The first of the three that yields a folder; the dialog only when the other two find nothing.
std::string FindInstallFolder(platform::WindowId window);
// The desktop's programs folder; "" when it cannot be had.
std::string GetProgramFilesFolder(platform::WindowId window);
// The first installer folder holding the main program.
std::string SearchInstallerFolders();
// The folder the user chooses in the folder dialog, which starts at startFolder and takes only
// folders holding the main program; "" when cancelled.
std::string BrowseInstallFolder(platform::WindowId window, const std::string& startFolder);
// Whether the folder holds the main program.
bool HoldsMainProgram(const std::string& folder);
