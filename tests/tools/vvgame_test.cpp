// The vvgame command writes its built-in games.
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// The exit status; -1 for a program ended by a signal. What it tells on standard error reaches
// the test's output.
int RunTool(const std::string& arguments)
{
    const int status = std::system((std::string(VVGAME_PATH) + " " + arguments + " >/dev/null").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(VvGame, WritesTheMinimalGameWithItsProgramLink)
{
    TempFolder folder;
    const std::string out = folder.Utf8("game");
    ASSERT_EQ(RunTool("minimal '" + out + "' --program /opt/vv/VeskVosk"), 0);
    for (const char* file : {"data/system/config.ini", "data/script/_start.txt", "data/sys_if_main.mng",
                             "data/sys_if_select.mng", "data/sys_anime_wait.mng", "data/img/bg.png",
                             "data/bgm/theme.ogg", "Help/index.htm"}) {
        EXPECT_TRUE(std::filesystem::is_regular_file(out + "/" + file)) << file;
    }
    EXPECT_EQ(std::filesystem::read_symlink(out + "/VeskVosk"), "/opt/vv/VeskVosk");
}

TEST(VvGame, LaysSourcesOverTheMinimalGame)
{
    TempFolder folder;
    std::filesystem::create_directories(folder.Utf8("src/script"));
    folder.WriteUtf8("src/script/_start.txt", "\xE3\x81\x82\n");
    const std::string out = folder.Utf8("game");
    ASSERT_EQ(RunTool("minimal '" + out + "' --sources '" + folder.Utf8("src") + "'"), 0);
    EXPECT_EQ(folder.ReadUtf8("game/data/script/_start.txt"), "\x82\xA0\r\n");
    EXPECT_FALSE(std::filesystem::exists(out + "/VeskVosk"));
}

TEST(VvGame, RefusesUnknownGamesAndArguments)
{
    TempFolder folder;
    // The usage status, which a fault of the program itself would not give.
    EXPECT_EQ(RunTool("nothing '" + folder.Utf8("x") + "'"), 2);
    EXPECT_EQ(RunTool("minimal '" + folder.Utf8("x") + "' --link /x"), 2);
    EXPECT_FALSE(std::filesystem::exists(folder.Utf8("x")));
}

}  // namespace
