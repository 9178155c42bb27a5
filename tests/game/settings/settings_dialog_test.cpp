/*
 * Drives the settings dialog through SettingsDialogTest, which opens it on a page and runs a
 * script that acts as the player on the property sheet. The script shows pages with ShowPage,
 * moves controls by their item numbers, and closes the sheet with OK or Cancel. The tests then
 * check gOption, the recording sound kernel and the settings file, which is written at each close.
 */
#include "settings_fixture.h"

#include "game/said_lines.h"
#include "platform/dialogs/property_sheet.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace settings_fixture;

TEST_F(SettingsDialogTest, OpensOnTheAskedPageWithTheFourPagesInOrder)
{
    int32_t current = -1;
    ASSERT_TRUE(Open(3, [&](platform::SheetId sheet) {
        current = platform::GetSheetCurrentPage(sheet);
        // The view page was never shown, so the sheet holds no dialog for it yet, while the
        // opening page has one.
        EXPECT_EQ(platform::GetSheetPage(sheet, kViewPage), 0u);
        EXPECT_NE(platform::GetSheetPage(sheet, kVersionPage), 0u);
    }));
    EXPECT_EQ(current, kVersionPage);
}

TEST_F(SettingsDialogTest, ConfirmingOnlyTheVersionPageChangesNothingButWritesTheFile)
{
    gOption.SpeedReaded = 3;
    gOption.CommandSP = 11;  // not offered by the space list: the Operate page would change it
    // Fields flattens every setting, so the comparison catches a change to any of them.
    const std::vector<int64_t> before = Fields(gOption);
    ASSERT_TRUE(Open(kVersionPage, [](platform::SheetId sheet) { platform::PressSheetButton(sheet, platform::kIdOk); }));
    EXPECT_EQ(Fields(gOption), before);
    const std::string file = folder.ReadUtf8("VeskVosk.ini");
    EXPECT_NE(file.find("SpeedReaded=3\r\n"), std::string::npos) << file;
    EXPECT_NE(file.find("CommandSP=11\r\n"), std::string::npos) << file;
}

TEST_F(SettingsDialogTest, CancelLeavesTheRecordAndTheVolumesAsTheyWereAndStillWritesTheFile)
{
    // Setting the kernel to the record's volumes first gives the later checks meaning: the volumes
    // must match again whatever the moved trackbars did.
    sound.ApplyVolumes();
    const std::vector<int64_t> before = Fields(gOption);
    const std::string face = gOption.GetFontName();
    ASSERT_TRUE(Open(kViewPage, [](platform::SheetId sheet) {
        platform::DialogId view = ShowPage(sheet, kViewPage);
        platform::MoveTrackbar(view, 1001, 0);
        platform::ChooseListItem(view, 1021, 1);
        platform::ClickDialogItem(view, 1041);
        platform::DialogId soundPage = ShowPage(sheet, kSoundPage);
        for (int32_t trackbar : {2011, 2012, 2013, 2014}) {
            platform::MoveTrackbar(soundPage, trackbar, 7);
        }
        platform::ClickDialogItem(soundPage, 2031);
        platform::DialogId operate = ShowPage(sheet, kOperatePage);
        platform::ChooseListItem(operate, 3001, 2);
        platform::PressSheetButton(sheet, platform::kIdCancel);
    }));
    // The font name is checked on its own because Fields does not cover it.
    EXPECT_EQ(Fields(gOption), before);
    EXPECT_EQ(gOption.GetFontName(), face);
    EXPECT_EQ(sound.music, gOption.VolumeBGM);
    EXPECT_EQ(sound.ambience, gOption.VolumeENV);
    EXPECT_EQ(sound.voice, static_cast<int32_t>(gOption.VolumeVO));
    EXPECT_EQ(sound.effects, static_cast<int32_t>(gOption.VolumeSE));
    EXPECT_NE(folder.ReadUtf8("VeskVosk.ini").find("[OPRRATE]"), std::string::npos);
}

TEST_F(SettingsDialogTest, ConfirmedChangesAreInTheFileWrittenAtClose)
{
    ASSERT_TRUE(Open(kViewPage, [](platform::SheetId sheet) {
        platform::MoveTrackbar(ShowPage(sheet, kViewPage), 1002, 4);
        platform::MoveTrackbar(ShowPage(sheet, kSoundPage), 2014, 20);
        platform::ChooseListItem(ShowPage(sheet, kOperatePage), 3042, 1);
        platform::PressSheetButton(sheet, platform::kIdOk);
    }));
    const std::string file = folder.ReadUtf8("VeskVosk.ini");
    // Trackbar 1002 moved to 4 gives SpeedReaded=4, trackbar 2014 moved to 20 gives VolumeENV=20,
    // and item 1 of list 3042 gives CommandF12=25.
    for (const char* line : {"SpeedReaded=4\r\n", "VolumeENV=20\r\n", "CommandF12=25\r\n"}) {
        EXPECT_NE(file.find(line), std::string::npos) << line << file;
    }
}

// Confirmed changes that cannot be written are kept for the run and told once, naming the file;
// the dialog closes as always, and says nothing of it.
TEST_F(SettingsDialogTest, ConfirmedChangesThatCannotBeWrittenAreTold)
{
    const std::string path = folder.Utf8("VeskVosk.ini");
    ASSERT_TRUE(std::filesystem::create_directory(path));
    const std::string said = SaidWhile([&] {
        EXPECT_TRUE(Open(kViewPage, [](platform::SheetId sheet) {
            platform::MoveTrackbar(ShowPage(sheet, kViewPage), 1002, 4);
            platform::PressSheetButton(sheet, platform::kIdOk);
        }));
    });
    // ProgramLines keeps only the program's own lines of what was said, and these must be exactly
    // this one line.
    EXPECT_EQ(ProgramLines(said), UnwrittenLine("the settings", path));
    EXPECT_EQ(gOption.SpeedReaded, 4u);
    // The folder is left in place rather than replaced by a file.
    EXPECT_TRUE(std::filesystem::is_directory(path));
}

TEST_F(SettingsDialogTest, MusicAndAmbienceAreKeptBeforeAndRestoredAfterTheSheet)
{
    ASSERT_TRUE(Open(kSoundPage, [&](platform::SheetId sheet) {
        // The sound kernel's state is saved before any page script runs, so the first call saves
        // the piece that was playing then.
        EXPECT_EQ(sound.calls.front(), "save before");
        sound.playing = "test music";
        platform::ClickDialogItem(ShowPage(sheet, kSoundPage), 2001);
    }));
    ASSERT_FALSE(sound.calls.empty());
    // Loading hands back the saved name, so the piece restored is "before" even though "test
    // music" was playing when the sheet closed.
    EXPECT_EQ(sound.calls.back(), "load before");
}

}  // namespace
