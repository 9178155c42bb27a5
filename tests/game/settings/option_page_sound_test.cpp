/*
 * Checks the sound page: four volume trackbars with number labels, three check boxes, a list of
 * voice switches per actor, and test buttons. The buttons play through the fixture's recording
 * kernel, sound, which logs each command in calls and holds its current volumes. Moving a trackbar
 * changes the kernel's volume at once, while gOption changes only when the sheet is confirmed.
 * Cancelling puts the kernel's volumes back. In the voice list, state image 2 stands for on and 1
 * for off. The All on and All off buttons set every box.
 */
#include "game/settings/option_page_sound.h"

#include "settings_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace settings_fixture;

using enum cOptionPageSound::Control;

using SoundPage = SettingsDialogTest;

TEST_F(SoundPage, ControlsShowTheSettingsAndTheActorsVoices)
{
    gOption.VolumeBGM = 10;
    gOption.VolumeVO = 20;
    gOption.VolumeSE = 30;
    gOption.VolumeENV = 100;
    gOption.NoVoiceStop = 1;
    gOption.SetActorVoice(1, false);
    OnPage(kSoundPage, false, [&](platform::DialogId page) {
        struct Row {
            int32_t trackbar;
            int32_t position;
            const char* label;
        };
        // Labels are padded to three characters: 10 shows as " 10", while 100 fills all three.
        const Row rows[] = {{kMusicVolume, 10, " 10"}, {kVoiceVolume, 20, " 20"}, {kEffectVolume, 30, " 30"}, {kAmbienceVolume, 100, "100"}};
        for (const Row& row : rows) {
            EXPECT_EQ(platform::GetTrackbarPos(page, row.trackbar), row.position) << row.trackbar;
            // Each trackbar's number label has the trackbar's id plus 10.
            EXPECT_EQ(Text(page, row.trackbar + 10), row.label) << row.trackbar;
        }
        EXPECT_FALSE(platform::IsDialogButtonChecked(page, kNoSystemSE));
        EXPECT_TRUE(platform::IsDialogButtonChecked(page, kNoVoiceStop));
        EXPECT_FALSE(platform::IsDialogButtonChecked(page, kAutoMute));
        // The page lists two actors, one row each.
        ASSERT_EQ(platform::GetListViewCount(page, kActors), 2);
        // Actor 0 was left on and shows state image 2; actor 1 was set off and shows 1.
        EXPECT_EQ(platform::GetListViewStateImage(page, kActors, 0), 2u);
        EXPECT_EQ(platform::GetListViewStateImage(page, kActors, 1), 1u);
        // The kernel plays the page's volumes from the start.
        EXPECT_EQ(sound.music, 10u);
        EXPECT_EQ(sound.voice, 20);
        EXPECT_EQ(sound.effects, 30);
        EXPECT_EQ(sound.ambience, 100u);
    });
}

TEST_F(SoundPage, TrackbarsAreHeardAtOnceAndStoredOnlyWhenConfirmed)
{
    OnPage(kSoundPage, true, [&](platform::DialogId page) {
        platform::MoveTrackbar(page, kMusicVolume, 5);
        platform::MoveTrackbar(page, kVoiceVolume, 6);
        platform::MoveTrackbar(page, kEffectVolume, 7);
        platform::MoveTrackbar(page, kAmbienceVolume, 8);
        EXPECT_EQ(sound.music, 5u);
        EXPECT_EQ(sound.voice, 6);
        EXPECT_EQ(sound.effects, 7);
        EXPECT_EQ(sound.ambience, 8u);
        // The label at 2021 shows 5 padded to three characters.
        EXPECT_EQ(Text(page, 2021), "  5");
        // gOption still holds its earlier value while the sheet is open; only the kernel follows
        // the trackbars.
        EXPECT_EQ(gOption.VolumeBGM, 50u);
        EXPECT_TRUE(platform::IsPageChanged(page));
    });
    EXPECT_EQ(gOption.VolumeBGM, 5u);
    EXPECT_EQ(gOption.VolumeVO, 6u);
    EXPECT_EQ(gOption.VolumeSE, 7u);
    EXPECT_EQ(gOption.VolumeENV, 8u);
    // After confirming, the kernel keeps playing at the stored volume.
    EXPECT_EQ(sound.music, 5u);
}

TEST_F(SoundPage, CancelPutsThePreviewedVolumesBack)
{
    // Starts the kernel from gOption's volumes, music 50 and effects 100, which are the values
    // cancelling must restore.
    sound.ApplyVolumes();
    OnPage(kSoundPage, false, [&](platform::DialogId page) {
        platform::MoveTrackbar(page, kMusicVolume, 0);
        platform::MoveTrackbar(page, kEffectVolume, 0);
        EXPECT_EQ(sound.music, 0u);
    });
    EXPECT_EQ(sound.music, 50u);
    EXPECT_EQ(sound.effects, 100);
    EXPECT_EQ(gOption.VolumeBGM, 50u);
}

// Each check box, clicked alone and confirmed, sets exactly its own flag to 1 and nothing else in
// gOption.
TEST_F(SoundPage, CheckBoxesSetTheirOptions)
{
    struct Case {
        int32_t id;
        uint8_t cOption::*flag;
    };
    const Case cases[] = {
        {kNoSystemSE, &cOption::NoSystemSE}, {kNoVoiceStop, &cOption::NoVoiceStop}, {kAutoMute, &cOption::AutoMute}};
    for (const Case& c : cases) {
        // gOption is reset per case so that only one flag differs from expected.
        gOption = cOption();
        cOption expected;
        expected.*c.flag = 1;
        OnPage(kSoundPage, true, [&](platform::DialogId page) {
            ASSERT_TRUE(platform::ClickDialogItem(page, c.id));
            EXPECT_TRUE(platform::IsPageChanged(page));
        });
        EXPECT_EQ(Fields(gOption), Fields(expected)) << c.id;
    }
}

TEST_F(SoundPage, TestButtonsPlayThroughTheKernelsCommands)
{
    OnPage(kSoundPage, false, [&](platform::DialogId page) {
        sound.calls.clear();
        // The music and ambience buttons toggle: the second click sends an empty name, which stops
        // playback, and a third click starts again. The voice and effect buttons send one fixed
        // sample each time.
        for (int32_t id : {kMusicTest, kMusicTest, kVoiceTest, kEffectTest, kAmbienceTest, kAmbienceTest, kAmbienceTest}) {
            ASSERT_TRUE(platform::ClickDialogItem(page, id));
        }
        const std::vector<std::string> expected = {
            "bgm BGM101", "bgm ", "voice YO_P01_0082", "se SE_028", "env ENV_044", "env ", "env ENV_044",
        };
        EXPECT_EQ(sound.calls, expected);
        // Test buttons only play sounds; they never mark the page as changed.
        EXPECT_FALSE(platform::IsPageChanged(page));
    });
}

// The first page's click started the music. A click on a freshly opened page must start it again,
// not stop it.
TEST_F(SoundPage, MusicTestStartsOverEachTimeThePageOpens)
{
    OnPage(kSoundPage, false, [&](platform::DialogId page) { platform::ClickDialogItem(page, kMusicTest); });
    OnPage(kSoundPage, false, [&](platform::DialogId page) {
        sound.calls.clear();
        platform::ClickDialogItem(page, kMusicTest);
        EXPECT_EQ(sound.calls, std::vector<std::string>{"bgm BGM101"});
    });
}

TEST_F(SoundPage, VoiceSwitchesFollowTheirBoxes)
{
    struct Case {
        const char* name;
        std::function<void(platform::DialogId)> act;
        bool first;
        bool second;
    };
    const Case cases[] = {
        {"one turned off", [](platform::DialogId p) { platform::ToggleListViewItem(p, kActors, 0); }, false, true},
        {"all off", [](platform::DialogId p) { platform::ClickDialogItem(p, kAllOff); }, false, false},
        {"all off, all on", [](platform::DialogId p) {
             platform::ClickDialogItem(p, kAllOff);
             platform::ClickDialogItem(p, kAllOn);
         }, true, true},
        {"neither on nor off counts as on",
         [](platform::DialogId p) {
             platform::ClickDialogItem(p, kAllOff);
             // State image 3 is neither 1 nor 2, and the page reads it back as on.
             platform::SetListViewStateImage(p, kActors, 1, 3);
         },
         false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both voices start on, so each case's result comes only from its action.
        gOption.SetActorVoice(0, true);
        gOption.SetActorVoice(1, true);
        OnPage(kSoundPage, true, c.act);
        EXPECT_EQ(gOption.GetActorVoice(0), c.first);
        EXPECT_EQ(gOption.GetActorVoice(1), c.second);
    }
}

// Clicking All off leaves the page unchanged, while toggling one box in the list marks it changed.
TEST_F(SoundPage, TurningAVoiceBoxMarksThePageChangedAndAllOnDoesNot)
{
    OnPage(kSoundPage, false, [](platform::DialogId page) {
        platform::ClickDialogItem(page, kAllOff);
        EXPECT_FALSE(platform::IsPageChanged(page));
        platform::ToggleListViewItem(page, kActors, 1);
        EXPECT_TRUE(platform::IsPageChanged(page));
    });
}

// All off without confirming must leave gOption's voices on.
TEST_F(SoundPage, CancelledVoiceSwitchesStayAsTheyWere)
{
    OnPage(kSoundPage, false, [](platform::DialogId page) { platform::ClickDialogItem(page, kAllOff); });
    EXPECT_TRUE(gOption.GetActorVoice(0));
    EXPECT_TRUE(gOption.GetActorVoice(1));
}

}  // namespace
