#pragma once
#include "temp_folder.h"

#include <filesystem>
#include <string>

// How many folders of links the file dialogs made in a temporary folder to show folders whose
// names Qt cannot hold (other programs' entries there do not count).
inline int LinkFolders(const TempFolder& temporary)
{
    int folders = 0;
    for (const auto& entry : std::filesystem::directory_iterator(temporary.Utf8())) {
        folders += entry.path().filename().string().rfind(".VeskVosk-folders-", 0) == 0 ? 1 : 0;
    }
    return folders;
}
