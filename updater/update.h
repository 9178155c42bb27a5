#pragma once
#include "foundation/path.h"
#include "platform/files/file_system.h"
#include "platform/files/folder_lock.h"
#include "updater/gui.h"

#include <string>

// What the update program keeps for its life: the install folder, the paths of the files an
// update replaces and of their new copies, and the window's controls. Made by main and destroyed
// before the application ends.
struct cUpdater {
    std::string programFolder = GetModuleDirectory();  // holds the new files in its "data" folder
    std::string installFolder;  // normalised, ending in '\'; "" while none is known
    std::string targetExecutable;
    std::string sourceExecutable;
    std::string targetData;
    std::string sourceData;
    cGUI_EditBox report;
    cGUI_Button updateButton;
    cGUI_Button cancelButton;
    cUIFont font;
    platform::FolderLock installLock;  // held from ClaimInstallFolder to the end of the run
};

// The found folder becomes the install folder ('\' appended, normalised).
void SetInstallFolder(cUpdater& updater, const std::string& folder);

// The report of both executables' paths and versions and of the new data file, lines ending in
// CR LF.
std::string FormatReport(const std::string& targetExecutable, const std::string& sourceExecutable,
                         const std::string& installedVersion, const std::string& newVersion, bool dataInstalled);

// Takes the install folder for this run, so that one update of a folder runs at a time. False
// when another copy of the program has it, said on standard error: the install folder is then
// forgotten, and nothing there may be touched. A folder that can hold no lock at all (its file
// system keeps none) is updated without one, which is said too.
bool ClaimInstallFolder(cUpdater& updater);

// Writes the report, with the paths as the file system spells them, into the report box. False, leaving the box as it was, when there is no
// install folder or either executable has no readable version block.
bool PrepareUpdate(cUpdater& updater);

// Copies the new executable and data file over the installed ones: both are written beside their
// targets first, and only when both are complete are they put in place, each keeping the mode of
// the file it replaces. A journal in the install folder names both while they are renamed, so an
// update stopped between the two renames, or whose second rename failed, is finished by
// FinishInterruptedUpdate at the next start; until then the new program stands beside the old
// data file (Unfinished). NothingReplaced, said on standard error, when the copy of the new program
// has no readable version block or is not a whole program of this machine (checked before the data
// file is copied); NothingReplaced too when there is no install folder or either copy could not be
// made or put in place first.
platform::CommitOutcome InstallNewFiles(cUpdater& updater);
// InstallNewFiles, then the report is written again.
platform::CommitOutcome ApplyUpdate(cUpdater& updater);

// What an update stopped part-way (a crash, a kill) left in the install folder: the copies of one
// stopped between its renames are put in place, and copies never put in place are removed. The
// journal is followed only for the program and the data file of this install folder; anything
// else it names is left alone, said on standard error, and the journal goes. False when there is
// no install folder, when the journal named anything else, or when copies it names could not be
// put in place: those copies and the journal stay for the next start.
bool FinishInterruptedUpdate(cUpdater& updater);
