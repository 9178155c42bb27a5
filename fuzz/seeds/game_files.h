#pragma once
// The files of a game's data folder as the engine reads them: every entry of every pack and every
// loose file, named as the engine names them.
#include <string>
#include <vector>

namespace seeds {

struct GameFile {
    std::string name;  // Shift-JIS, relative to the data folder, '\' separators
    std::string bytes;
};

// Every entry of every pack (each pack's own copy of a name) and every other file under the data
// folder (a UTF-8 path) go to files; each pack's header and index, cut where its index ends, to
// packs. False, with error set, when a file or pack cannot be read.
bool ReadGameFiles(const std::string& dataFolder, std::vector<GameFile>& files, std::vector<GameFile>& packs,
                   std::string& error);

}  // namespace seeds
