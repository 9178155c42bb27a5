// A game unpacked from a Japanese archive keeps its loose files' names in Shift-JIS bytes, the
// very bytes its scripts name them by (this file's literals are Shift-JIS): each kind of file the
// game reads from its folder is found under them and read, whatever their trail bytes.
#include "e2e/counting_game.h"
#include "e2e/game_process.h"
#include "e2e/opened_files.h"
#include "platform/media/test_movie.h"
#include "platform/text/codepage.h"
#include "shift_jis_names.h"
#include "tools/gamebuilder/standard_interface.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The files of the game, by their names relative to data/.
std::vector<std::string> FilesNamed(const std::string& name)
{
    return {"img/" + name + ".png", "script/" + name + ".txt", "bgm/" + name + ".ogg", "se/" + name + ".ogg",
            name + ".ogv"};
}

// A picture, a called script, music, an effect and a movie, each named name in the script; the
// count is raised by the called script and after the movie.
gamebuilder::Game GameOfFilesNamed(const std::string& name)
{
    gamebuilder::Game game = CountingGame(".img0 " + name + ".png\n"
                                          ".bgm " + name + "\n"
                                          ".se " + name + "\n"
                                          ".CALL " + name + ".txt\n"
                                          ".movie " + name + ".ogv\n"
                                          "?$count = $count + 1\n");
    // Music and effects are named without their extension, which the path map adds, as the
    // sample game's does.
    game.config.Set("PathMap", "bgm/*", "bgm/\\1.ogg");
    game.config.Set("PathMap", "se/*", "se/\\1.ogg");
    game.Script(name + ".txt", "?$count = $count + 1\n");
    game.Image("img/" + name + ".png", fixtures::Picture(800, 600, fixtures::Colour::Rgb(0x3060C0)));
    game.Sound("bgm/" + name + ".ogg", gamebuilder::Tone{.ms = 300});
    game.Sound("se/" + name + ".ogg", gamebuilder::Tone{.ms = 100});
    game.Movie(name + ".ogv", platform::TestMovie{.frames = 5, .colour = 0x00FF00, .withSound = false});
    return game;
}

class GameFilesNamedInShiftJis : public testing::TestWithParam<ShiftJisName> {};

// Written under their UTF-8 names, the files are renamed to the name's own bytes; the program finds
// and reads every one of them, and the game runs to its end without a word.
TEST_P(GameFilesNamedInShiftJis, AreFoundUnderTheirOwnBytes)
{
    const std::string name = GetParam().bytes;
    std::string utf8;
    ASSERT_TRUE(platform::Cp932ToUtf8(name, utf8));
    GameFolder folder(GameOfFilesNamed(name));
    std::vector<std::string> folders;
    for (const std::string& file : FilesNamed(name)) {
        const fs::path onDisk = folder.Path("data/" + file);
        fs::rename(onDisk.parent_path() / (utf8 + onDisk.extension().string()), onDisk);
        folders.push_back(onDisk.parent_path().string());
    }
    OpenedFiles watch(folders);
    GameProcess run(folder);
    EXPECT_EQ(run.Wait(), 0) << run.ErrorOutput();
    EXPECT_EQ(run.ErrorOutput(), "");
    EXPECT_EQ(folder.Read("save/global.dat"), Count(2));
    const std::set<std::string> opened = watch.Read();
    for (const std::string& file : FilesNamed(name)) {
        EXPECT_TRUE(opened.count(folder.Path("data/" + file))) << file << " was not opened";
    }
}

INSTANTIATE_TEST_SUITE_P(Names, GameFilesNamedInShiftJis, testing::ValuesIn(kShiftJisNames), ShiftJisLabel());

}  // namespace
