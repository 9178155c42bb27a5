// Game files that are no regular files: a pipe (whose open would wait for a writer for ever) where
// the program reads or writes one is taken as a file that cannot be read, and a global data file
// that cannot be written is told.
#include "e2e/game_process.h"
#include "e2e/records.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <ostream>
#include <string>

namespace {

using state_bytes::IntNode;

enum class Told {
    Nothing,
    SystemPack,   // the system pack cannot be read
    ScriptFile,   // the script sub.txt cannot be read
    GlobalData,   // the global data cannot be written
};

struct Placed {
    const char* name;
    const char* path;  // in the game folder
    bool folder;       // a folder there instead of a pipe
    Told told;
    // The global value the run leaves in save/global.dat, where that is not what was placed.
    int count;
};

void PrintTo(const Placed& placed, std::ostream* out)
{
    *out << placed.name;
}

class SpecialFile : public testing::TestWithParam<Placed> {};

// The script sets a global, shows a movie, calls a loose script that multiplies the global and
// adds one to it: a played run leaves 11. The called script's flag is set by its call. The wait
// at the end writes the global data at each pass of its loop, and the end of the run once more. Packs hold the
// system files and a later part, each a file the game can do without.
gamebuilder::Game PlayedGame()
{
    gamebuilder::Game game;
    game.config.Set("UserFlags", "G1", "count").Set("FileFlags", "G2", "sub");
    game.Text("system/note.txt", "in the system pack\n").In("system.dat");
    game.Text("system/later.txt", "in the update pack\n").In("update.dat");
    game.Script("_start.txt",
                "?$count = 1\n"
                ".movie op.mpg click\n"
                ".CALL sub.txt\n"
                "?$count = $count + 1\n"
                ".wait 200\n");
    game.Script("sub.txt", "?$count = $count * 10\n");
    return game;
}

std::string ToldLine(Told told, const GameFolder& folder)
{
    switch (told) {
    case Told::Nothing: return "";
    case Told::SystemPack:
        return "VeskVosk: the system pack data/system.dat cannot be read; the game goes on without it\n";
    case Told::ScriptFile:
        return "VeskVosk: script error in _start.txt, line 3: script file \"sub.txt\" not found or unreadable: "
               ".CALL sub.txt\n";
    case Told::GlobalData: return "VeskVosk: the global data cannot be written to " + folder.Path("save/global.dat") + "\n";
    }
    return "?";
}

// The run ends by itself within the bound, tells what a missing or unreadable file gets, plays
// what it can, and leaves what was placed as it was.
TEST_P(SpecialFile, IsTakenAsAFileThatCannotBeRead)
{
    const Placed& placed = GetParam();
    GameFolder folder(PlayedGame());
    const std::string path = folder.Path(placed.path);
    std::filesystem::remove(path);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    if (placed.folder) {
        ASSERT_TRUE(std::filesystem::create_directory(path));
    } else {
        ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    }
    GameProcess run(folder);
    EXPECT_EQ(run.Wait(), 0);
    EXPECT_EQ(run.ErrorOutput(), ToldLine(placed.told, folder));
    struct stat info;
    ASSERT_EQ(lstat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & S_IFMT, placed.folder ? S_IFDIR : S_IFIFO);
    if (placed.told != Told::GlobalData) {
        EXPECT_EQ(folder.Read("save/global.dat"),
                  kGlobalSignature + IntNode({{"FG002", 1}, {"UG001", placed.count}}));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Program, SpecialFile,
    testing::Values(Placed{"SystemPackPipe", "data/system.dat", false, Told::SystemPack, 11},
                    Placed{"LaterPackPipe", "data/update.dat", false, Told::Nothing, 11},
                    Placed{"LooseScriptPipe", "data/script/sub.txt", false, Told::ScriptFile, 1},
                    Placed{"MoviePipe", "data/op.mpg", false, Told::Nothing, 11},
                    Placed{"QuickSavePipe", "save/quick1.sav", false, Told::Nothing, 11},
                    Placed{"SettingsPipe", "VeskVosk.ini", false, Told::Nothing, 11},
                    Placed{"GlobalDataPipe", "save/global.dat", false, Told::GlobalData, 0},
                    Placed{"GlobalDataFolder", "save/global.dat", true, Told::GlobalData, 0}),
    [](const testing::TestParamInfo<Placed>& info) { return std::string(info.param.name); });

}  // namespace
