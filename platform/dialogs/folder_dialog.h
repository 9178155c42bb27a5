#pragma once
#include "platform/windows/message.h"

#include <functional>
#include <string>

// The modal dialog that asks for a folder. Paths are engine paths (CP932, '\' separators, a
// leading '\' when absolute). Main thread only.
namespace platform {

// Whether a folder may be chosen; the dialog's OK is enabled exactly on those folders.
using FolderFilter = std::function<bool(const std::string& engineFolder)>;

// Shows the dialog over owner (0 for none), titled sjisTitle, at startFolder ("" for the current
// folder). True with the chosen folder, absolute and without a trailing separator; false when it
// was cancelled. An empty filter takes every folder.
bool BrowseForFolder(WindowId owner, const char* sjisTitle, const std::string& startFolder,
                     const FolderFilter& acceptable, std::string& chosen);

// The answer of the next dialog, taken in order instead of showing it (from an input script or
// a test): a folder is chosen as if the user had picked it and pressed OK, so one the filter
// refuses cannot be chosen and the dialog ends as cancelled; cancel ends it so at once.
void QueueFolderDialogAnswer(const std::string& engineFolder);
void QueueFolderDialogCancel();

}  // namespace platform
