#pragma once
#include "application_end.h"
#include "foundation/save.h"
#include "foundation/test_game.h"
#include "game/kernel/kernel_sound.h"
#include "game/saved_options.h"
#include "game/scripted_sheet.h"
#include "game/settings/option.h"
#include "game/settings/settings_dialog.h"
#include "platform/dialogs/dialog_controls.h"
#include "platform/dialogs/message_box.h"
#include "platform/dialogs/property_sheet.h"
#include "platform/files/file_system.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

// The settings dialog opened by a test standing in for the player, with a sound kernel that
// writes down what the dialog asks of it.
namespace settings_fixture {

// The page indexes of the sheet.
enum : int32_t { kViewPage = 0, kSoundPage = 1, kOperatePage = 2, kVersionPage = 3 };

class RecordingSound final : public cKernelSound {
public:
    void PlaySystemSE(int) override {}
    bool PlayVoice(const char* name) override
    {
        calls.push_back(std::string("voice ") + name);
        return true;
    }
    bool StopVoice() override { return true; }
    bool IsVoicePlaying() override { return false; }
    bool Update() override { return true; }
    void SetBGMVolume(uint32_t volume) override { music = volume; }
    void SetENVVolume(uint32_t volume) override { ambience = volume; }
    void SetVoiceVolume(int32_t volume) override { voice = volume; }
    void SetSEVolume(int32_t volume) override { effects = volume; }
    void ApplyVolumes() override
    {
        calls.push_back("apply");
        music = gOption.VolumeBGM;
        ambience = gOption.VolumeENV;
        voice = static_cast<int32_t>(gOption.VolumeVO);
        effects = static_cast<int32_t>(gOption.VolumeSE);
    }
    bool CmdBGM(const char* argument) override
    {
        calls.push_back(std::string("bgm ") + argument);
        return true;
    }
    bool CmdENV(const char* argument) override
    {
        calls.push_back(std::string("env ") + argument);
        return true;
    }
    bool CmdSE(const char* argument) override
    {
        calls.push_back(std::string("se ") + argument);
        return true;
    }
    void StopAll() override {}
    void StopEffects() override {}
    // Saves the piece playing; loading hands back what was saved.
    void Serialize(cSave& node, bool loading) override
    {
        std::string name = playing;
        node.SerializeString("Name", name);
        calls.push_back(std::string(loading ? "load " : "save ") + name);
    }

    std::vector<std::string> calls;
    std::string playing = "before";
    uint32_t music = 0;
    uint32_t ambience = 0;
    int32_t voice = 0;
    int32_t effects = 0;
};

// Every setting of a record, for comparing two of them whole.
inline std::vector<int64_t> Fields(const cOption& o)
{
    std::vector<int64_t> fields = {
        o.SpeedReaded, o.SpeedNoReaded, o.WaitByChar, o.WaitByPage, o.SpeedMax, o.WaitByCharMax, o.WaitByPageMax,
        o.FontOutline, o.FontShadow, o.NoEffect, o.EasyEffect, o.NoPopupHelp, o.HideCursor, o.AutoCursor,
        o.SafeSkip, o.KeepSkip, o.SkipMovie, o.VolumeBGM, o.VolumeENV, o.VolumeVO, o.VolumeSE, o.VolumeMax,
        o.NoSystemSE, o.NoVoiceStop, o.AutoMute, o.CommandSP, o.CommandRC, o.CommandCC, o.CommandWU, o.CommandWD,
    };
    fields.insert(fields.end(), std::begin(o.CommandF), std::end(o.CommandF));
    fields.insert(fields.end(), std::begin(o.CommandPad), std::end(o.CommandPad));
    return fields;
}

// The page at index, shown as a click on its tab would.
inline platform::DialogId ShowPage(platform::SheetId sheet, int32_t index)
{
    platform::SelectSheetPage(sheet, index);
    const platform::DialogId page = platform::GetSheetPage(sheet, index);
    EXPECT_NE(page, 0u) << "page " << index;
    return page;
}

// The settings file is rewritten key by key, each write flushed to the disk: in memory where the
// system offers a folder there, so the many closes of these tests stay quick.
inline std::string MemoryFolder()
{
    return platform::GetPathKind("\\dev\\shm") == platform::PathKind::Directory ? "/dev/shm" : "";
}

// Defaults in gOption, two actors, the settings file in a folder of the test's own and the
// recording sound kernel; all put back afterwards.
class SettingsDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestGame::Get().LoadConfig("[Actors]\nアリサ=ari_*\nボブ=bob_*\n");
        cOption::SetSettingsPath(folder.Engine("VeskVosk.ini"));
        gOption = cOption();
        gOption.SetFont("ＭＳ ゴシック", false);
        cKernelSound::InstallForTest(&sound);
    }
    void TearDown() override
    {
        cKernelSound::InstallForTest(nullptr);
        cOption::SetSettingsPath("");
    }

    // Opens the dialog on a page and runs the script inside; the dialog's result.
    bool Open(int startPage, const std::function<void(platform::SheetId)>& script)
    {
        ScriptedSheet dialog(script);
        return OpenSettingsDialog(startPage);
    }

    // Opens the dialog on a page, runs the script on that page and confirms or cancels.
    void OnPage(int32_t index, bool confirm, const std::function<void(platform::DialogId)>& script)
    {
        Open(index, [&](platform::SheetId sheet) {
            const platform::DialogId page = ShowPage(sheet, index);
            if (page) {
                script(page);
            }
            platform::PressSheetButton(sheet, confirm ? platform::kIdOk : platform::kIdCancel);
        });
    }

    std::string Text(platform::DialogId page, int32_t id)
    {
        std::string text;
        EXPECT_TRUE(platform::GetDialogItemText(page, id, text)) << id;
        return text;
    }

    TempFolder folder{MemoryFolder()};
    RecordingSound sound;
    const SavedOptions options;
};

}  // namespace settings_fixture
