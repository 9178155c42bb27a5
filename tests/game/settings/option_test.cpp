/*
 * Checks the settings record cOption: its defaults, its reading pace, and its round trip through
 * the settings file. The OptionFile fixture points the static settings path at VeskVosk.ini in a
 * fresh temp folder and clears the path afterwards, so each file test starts with no file. Each
 * file test calls TestGame::Get().LoadConfig before Save or Load, because the [VOICE] section is
 * written and read against the actors of the loaded configuration. Lines() turns the file text
 * into its non-blank lines for comparison.
 */
#include "game/settings/option.h"

#include "foundation/path.h"
#include "foundation/test_game.h"
#include "game/said_lines.h"
#include "game/saved_options.h"
#include "platform/files/file_system.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Splits on CRLF only, so a lone LF stays inside a line, and a last piece with no CRLF still
// counts. On that last piece, end + 2 takes start past size() and ends the loop. For "a\r\n\r\nb"
// the result is {"a", "b"}.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find("\r\n", start);
        if (end == std::string::npos) {
            end = text.size();
        }
        if (end > start) {
            lines.push_back(text.substr(start, end - start));  // the writer parts sections with blank lines
        }
        start = end + 2;
    }
    return lines;
}

class OptionFile : public ::testing::Test {
protected:
    void SetUp() override { cOption::SetSettingsPath(folder.Engine("VeskVosk.ini")); }
    void TearDown() override { cOption::SetSettingsPath(""); }
    TempFolder folder;
    // Every record shares the font and the voices that a load reads.
    SavedOptions options;
};

}  // namespace

TEST(Option, FreshRecordHoldsTheDefaults)
{
    cOption option;
    EXPECT_EQ(option.SpeedMax, 4u);
    EXPECT_EQ(option.SpeedReaded, 2u);
    EXPECT_EQ(option.SpeedNoReaded, 2u);
    EXPECT_EQ(option.WaitByChar, 15u);
    EXPECT_EQ(option.WaitByPage, 25u);
    EXPECT_EQ(option.VolumeBGM, 50u);
    EXPECT_EQ(option.VolumeENV, 50u);
    EXPECT_EQ(option.VolumeVO, 100u);
    EXPECT_EQ(option.VolumeSE, 100u);
    EXPECT_EQ(option.FontOutline, 1);
    EXPECT_EQ(option.SafeSkip, 1);
    EXPECT_EQ(option.FontShadow + option.NoEffect + option.EasyEffect + option.NoPopupHelp + option.HideCursor +
                  option.AutoCursor + option.KeepSkip + option.NoSystemSE + option.NoVoiceStop + option.AutoMute,
              0);
    // CommandF has twelve slots, of which only F1 to F5 have a non-zero default. CommandPad has
    // four slots.
    const int8_t singles[] = {option.CommandSP, option.CommandRC, option.CommandCC, option.CommandWU, option.CommandWD};
    const int8_t expectedSingles[] = {4, 12, 11, 14, 4};
    const int8_t expectedF[12] = {25, 13, 14, 19, 15, 0, 0, 0, 0, 0, 0, 0};
    const int8_t expectedPad[4] = {2, 3, 13, 15};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(singles[i], expectedSingles[i]) << "single " << i;
    }
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(option.CommandF[i], expectedF[i]) << "F" << i + 1;
    }
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(option.CommandPad[i], expectedPad[i]) << "pad " << i + 1;
    }
    // These two checks read the global gOption, not the local record.
    EXPECT_EQ(gOption.SkipMovie, 0);
    EXPECT_EQ(gOption.GetFontName(), "ＭＳ ゴシック");
}

TEST(Option, MessageWaitScalesWithSpeedAndShowsAllAtTheTop)
{
    struct Case {
        uint32_t speed;
        uint32_t elapsed;
        int32_t progress;
    };
    // The pace is elapsed × (speed + 1) / 20 until the speed reaches SpeedMax (4), where -1 means
    // show everything. Speed 2 over 1000 gives 3000 / 20 = 150, speed 0 gives 50, and speed 3 over
    // 20 gives 80 / 20 = 4. Speeds 4 and 9 give -1 whatever the time.
    const Case cases[] = {{2, 1000, 150}, {0, 1000, 50}, {3, 20, 4}, {4, 1000, -1}, {9, 0, -1}};
    for (const Case& c : cases) {
        cOption option;
        option.SpeedNoReaded = c.speed;
        // The second argument of MessageWait picks the read speed over the unread one. With
        // SpeedReaded at 0, the read pace is elapsed / 20 in every case.
        option.SpeedReaded = 0;
        EXPECT_EQ(option.MessageWait(c.elapsed, false), c.progress) << "speed " << c.speed;
        EXPECT_EQ(option.MessageWait(c.elapsed, true), static_cast<int32_t>(c.elapsed / 20)) << "speed " << c.speed;
    }
}

TEST_F(OptionFile, DefaultsAreWrittenWithEveryKeyInOrder)
{
    // Each actor line is a name followed by its voice-file masks. The saved [VOICE] section lists
    // the actors in this order, each on (1) by default.
    TestGame::Get().LoadConfig("[Actors]\nアリサ=ari_* ARI?\nボブ=bob_*\n");
    cOption option;
    ASSERT_TRUE(option.Save());
    std::vector<std::string> expected = {
        "[VIEW]", "SpeedReaded=2", "SpeedNoReaded=2", "WaitByChar=15", "WaitByPage=25", "FontName=ＭＳ ゴシック",
        "FontBold=0", "FontOutline=1", "FontShadow=0", "ScreenMode=0", "NoEffect=0", "EasyEffect=0",
        "NoPopupHelp=0", "HideCursor=0", "AutoCursor=0", "SafeSkip=1", "KeepSkip=0", "SkipMovie=0",
        "[SOUND]", "VolumeBGM=50", "VolumeENV=50", "VolumeVO=100", "VolumeSE=100", "NoSystemSE=0",
        "NoVoiceStop=0", "AutoMute=0", "[OPRRATE]", "CommandSP=4", "CommandRC=12", "CommandCC=11",
        "CommandWU=14", "CommandWD=4", "CommandF01=25", "CommandF02=13", "CommandF03=14", "CommandF04=19",
        "CommandF05=15", "CommandF06=0", "CommandF07=0", "CommandF08=0", "CommandF09=0", "CommandF10=0",
        "CommandF11=0", "CommandF12=0", "CommandPad1=2", "CommandPad2=3", "CommandPad3=13", "CommandPad4=15",
        "[VOICE]", "アリサ=1", "ボブ=1",
    };
    std::string text = folder.ReadUtf8("VeskVosk.ini");
    std::vector<std::string> lines = Lines(text);
    ASSERT_EQ(lines.size(), expected.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i], expected[i]) << "line " << i;
    }
}

TEST_F(OptionFile, EditedValuesAreReadBackAndFlagsNormalised)
{
    // Both masks of ボブ matter below: ari_x* also matches names that アリサ's ari_* already claims.
    TestGame::Get().LoadConfig("[Actors]\nアリサ=ari_*\nボブ=bob_* ari_x*\n");
    // SpeedReaded=9 shows that the lower-case [view] section is still read. The quotes around
    // FontName are dropped, and FontBold=2 and HideCursor=5 come back as 1. VolumeSE=300 and
    // CommandPad2=-1 are kept as written.
    std::string file =
        "[view]\r\nSpeedReaded=9\r\nFontBold=2\r\nFontName=\"IPAゴシック\"\r\nHideCursor=5\r\nSafeSkip=0\r\n"
        "[SOUND]\r\nVolumeSE=300\r\n[OPRRATE]\r\nCommandF03=30\r\nCommandPad2=-1\r\nCommandSP=0\r\n"
        "[VOICE]\r\nボブ=0\r\n";
    ASSERT_TRUE(platform::WriteWholeFile(folder.Engine("VeskVosk.ini"), file.data(), file.size()));
    cOption option;
    ASSERT_TRUE(option.Load());
    EXPECT_EQ(option.SpeedReaded, 9u);
    // 9 is above SpeedMax, so the read pace is -1 at any elapsed time.
    EXPECT_EQ(option.MessageWait(100, true), -1);
    EXPECT_EQ(option.SpeedNoReaded, 2u);  // missing: kept
    EXPECT_TRUE(option.GetFontBold());
    EXPECT_EQ(option.GetFontName(), "IPAゴシック");
    EXPECT_EQ(option.HideCursor, 1);
    EXPECT_EQ(option.SafeSkip, 0);
    EXPECT_EQ(option.VolumeSE, 300u);
    EXPECT_EQ(option.CommandF[2], 30);
    EXPECT_EQ(option.CommandPad[1], -1);
    EXPECT_EQ(option.CommandSP, 0);
    EXPECT_FALSE(option.GetScreenMode());  // no window to switch

    // Actor indexes start at 0. An index out of range gives an empty name and a false voice flag.
    ASSERT_EQ(option.GetActorCount(), 2u);
    EXPECT_EQ(option.GetActorName(1), "ボブ");
    EXPECT_EQ(option.GetActorName(2), "");
    EXPECT_TRUE(option.GetActorVoice(0));
    EXPECT_FALSE(option.GetActorVoice(1));
    EXPECT_FALSE(option.GetActorVoice(7));
    // The first actor whose masks match decides; nobody's voice is always played.
    EXPECT_TRUE(option.IsVoiceOn("ARI_X01"));
    EXPECT_FALSE(option.IsVoiceOn("bob_3"));
    EXPECT_TRUE(option.IsVoiceOn("carl_1"));

    // Saving writes the normalised values, so the file holds FontBold=1 rather than the 2 that was
    // first read.
    ASSERT_TRUE(option.Save());
    cOption reread;
    ASSERT_TRUE(reread.Load());
    std::string text = folder.ReadUtf8("VeskVosk.ini");
    EXPECT_NE(text.find("FontBold=1\r\n"), std::string::npos);
    EXPECT_NE(text.find("CommandPad2=-1\r\n"), std::string::npos);
    EXPECT_NE(text.find("ボブ=0\r\n"), std::string::npos);
    EXPECT_EQ(reread.CommandF[2], 30);

    // A new configuration load turns every voice back on until the next Load.
    TestGame::Get().LoadConfig("[Actors]\nアリサ=ari_*\nボブ=bob_* ari_x*\n");
    EXPECT_TRUE(option.GetActorVoice(1));
    option.SetActorVoice(0, false);
    // Index 9 is past the two actors, and the call changes nothing the checks see.
    option.SetActorVoice(9, false);
    EXPECT_FALSE(option.IsVoiceOn("ari_1"));
}

TEST_F(OptionFile, SaveThatCannotWriteTheFileFailsAndKeepsIt)
{
    TestGame::Get().LoadConfig("[Actors]\n");
    const std::string previous = "[VIEW]\r\nSpeedReaded=3\r\n";
    ASSERT_TRUE(platform::WriteWholeFile(folder.Engine("VeskVosk.ini"), previous.data(), previous.size()));
    cOption option;
    option.SpeedReaded = 1;
    {
        // Too small for the whole file: the save must not land in part, nor report success.
        FileSizeLimit limit(previous.size() + 40);
        EXPECT_FALSE(option.Save());
    }
    // The old file must survive byte for byte, SpeedReaded=3 included, even though the record
    // holds 1.
    EXPECT_EQ(folder.ReadUtf8("VeskVosk.ini"), previous);

    cOption::SetSettingsPath(folder.Engine("missing folder\\VeskVosk.ini"));
    EXPECT_FALSE(option.Save());
}

// A save that fails says so in one line naming the settings file, whatever stopped it: a folder
// in the file's place, a folder that is not there. One that succeeds says nothing.
TEST_F(OptionFile, SaveThatCannotWriteTheFileIsTold)
{
    TestGame::Get().LoadConfig("[Actors]\n");
    cOption option;
    const std::string path = folder.Utf8("VeskVosk.ini");
    const std::string told = UnwrittenLine("the settings", path);
    // A folder at the file's own path stops the write. Removing it lets the same record save, so
    // the two outcomes differ only in that folder.
    ASSERT_TRUE(std::filesystem::create_directory(path));
    EXPECT_EQ(SaidWhile([&] { EXPECT_FALSE(option.Save()); }), told);
    std::filesystem::remove(path);
    EXPECT_EQ(SaidWhile([&] { EXPECT_TRUE(option.Save()); }), "");

    cOption::SetSettingsPath(folder.Engine("missing folder\\VeskVosk.ini"));
    EXPECT_EQ(SaidWhile([&] { EXPECT_FALSE(option.Save()); }),
              UnwrittenLine("the settings", folder.Utf8("missing folder/VeskVosk.ini")));
}
