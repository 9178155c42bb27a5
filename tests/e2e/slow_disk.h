#pragma once
// A run of the program on a slow disk of the tests' own (tools/slowdisk, preloaded), which also
// tells what the program put in place.
#include "e2e/game_process.h"
#include "sanitizer.h"

#include <fstream>
#include <map>
#include <string>
#include <vector>

// The environment entries of a run on a slow disk: its first flush is held for seconds once the
// file "slow" is made in the game folder, and "slow.held" appears as the hold begins; each file the
// program puts in place is named in "renames.txt".
inline std::vector<std::string> SlowDiskSettings(const GameFolder& folder, int seconds)
{
    const std::string runtime = SanitizerRuntime();
    return {"LD_PRELOAD=" + (runtime.empty() ? "" : runtime + ":") + VV_SLOW_DISK_PATH,
            "VV_SLOW_DISK_MARK=" + folder.Path("slow"), "VV_SLOW_DISK_SECONDS=" + std::to_string(seconds),
            "VV_SLOW_DISK_RENAMES=" + folder.Path("renames.txt")};
}

// How many times each file of the save folder was put in place, by name.
inline std::map<std::string, int> SaveFilesPutInPlace(const GameFolder& folder)
{
    std::map<std::string, int> counts;
    std::ifstream renames(folder.Path("renames.txt"));
    const std::string save = folder.Path("save/");
    std::string line;
    while (std::getline(renames, line)) {
        if (line.starts_with(save)) {
            ++counts[line.substr(save.size())];
        }
    }
    return counts;
}
