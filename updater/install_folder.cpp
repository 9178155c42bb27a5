/*
 * Looks for the installed game in three places, in this order: the default folder under the
 * programs folder, the value names under the installer-folders key of the local machine, and last
 * a folder dialog. A candidate counts only when HoldsMainProgram finds the main program file in
 * it. The first hit wins, and "" means none was found.
 */
#include "updater/install_folder.h"

#include "foundation/path.h"
#include "platform/dialogs/folder_dialog.h"
#include "platform/files/key_store.h"
#include "platform/files/special_folder.h"

namespace {

constexpr const char* kInstallerFoldersKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Installer\\Folders";

}  // namespace

bool HoldsMainProgram(const std::string& folder)
{
    return FileExists(JoinPath(folder, "VeskVosk"));
}

std::string GetProgramFilesFolder(platform::WindowId)
{
    return platform::GetProgramFilesFolder();
}

std::string SearchInstallerFolders()
{
    platform::KeyHandle key = platform::OpenKey(platform::kLocalMachine, kInstallerFoldersKey);
    if (!key) {
        return {};
    }
    std::string found;
    std::string name;
    // Each value name is itself a folder path; the loop stops at the first one holding the
    // program, or when enumeration runs out.
    for (uint32_t index = 0; found.empty() && platform::EnumValueName(key, index, name); ++index) {
        if (HoldsMainProgram(name)) {
            found = name;
        }
    }
    platform::CloseKey(key);
    return found;
}

std::string BrowseInstallFolder(platform::WindowId window, const std::string& startFolder)
{
    std::string chosen;
    if (!platform::BrowseForFolder(window, "Vesk! Vosk!のインストール先を指定してください", startFolder,
                                   HoldsMainProgram, chosen)) {
        return {};
    }
    return chosen;
}

std::string FindInstallFolder(platform::WindowId window)
{
    std::string programFiles = GetProgramFilesFolder(window);
    if (!programFiles.empty()) {
        std::string defaultPlace = JoinPath(programFiles, "Ostrine/Vesk! Vosk!/");
        if (HoldsMainProgram(defaultPlace)) {
            return defaultPlace;
        }
    }
    std::string folder = SearchInstallerFolders();
    if (folder.empty()) {
        // The dialog starts at the programs folder, or at "" when that folder could not be had.
        folder = BrowseInstallFolder(window, programFiles);
    }
    return folder;
}
