// vv_settingslook [FOLDER]: opens the settings dialog with a sample product and three actors,
// shows each of its pages in turn for a moment (the text sample types meanwhile) and writes what
// each page looks like to FOLDER/settings_page<N>.png (default: the current folder). The sheet
// is then cancelled; the settings file goes to FOLDER as well. Runs off screen where there is no
// display.
#include "foundation/config.h"
#include "foundation/path.h"
#include "game/settings/option.h"
#include "game/settings/settings_dialog.h"
#include "platform/dialogs/message_box.h"
#include "platform/dialogs/property_sheet.h"
#include "platform/files/file_system.h"
#include "platform/files/program_location.h"
#include "platform/media/clock.h"
#include "platform/windows/app.h"
#include "platform/windows/window_host.h"

#include <cstdio>
#include <string>

namespace {

constexpr const char* kConfigName = "settingslook_config.ini";
constexpr const char* kConfig =
    "[Info]\r\nName=ヴェスク！ヴォスク！\r\nVendor=オストリン\r\nVersion=1.00\r\nRelease=2024/04/01\r\n"
    "[Actors]\r\nアリサ=ari_*\r\nボブ=bob_*\r\n先生=sen_*\r\n";
// Long enough for the sample to type most of its unread line at the default speed.
constexpr uint32_t kShowMs = 1200;

class cLook final : public platform::SheetHook {
public:
    explicit cLook(std::string folder) : folder(std::move(folder)) {}

    void OnSheetShown(platform::SheetId sheet) override
    {
        for (int32_t page = 0; page < 4; ++page) {
            platform::SelectSheetPage(sheet, page);
            const uint32_t start = platform::TimeGetTime();
            while (platform::TimeGetTime() - start < kShowMs) {
                platform::ProcessWindowEvents(false);
                platform::Sleep(10);
            }
            platform::Frame frame;
            const std::string path = folder + "/settings_page" + std::to_string(page) + ".png";
            if (!platform::GrabSheet(sheet, frame) || !platform::SaveFramePng(frame, path.c_str())) {
                std::fprintf(stderr, "cannot write %s\n", path.c_str());
                failed = true;
            }
        }
        platform::PressSheetButton(sheet, platform::kIdCancel);
    }

    bool failed = false;

private:
    std::string folder;
};

}  // namespace

int main(int argc, char** argv)
{
    platform::SetProgramArgument(argv[0]);
    platform::StartApplication(argc, argv);
    const std::string folder = argc > 1 ? argv[1] : ".";
    std::string engineFolder;
    if (!platform::ToEnginePath(folder, engineFolder)) {
        std::fprintf(stderr, "cannot use the folder %s\n", folder.c_str());
        return 1;
    }
    const std::string data = ProgramPaths::Instance().GetDataFolder();
    const std::string configPath = JoinPath(data, kConfigName);
    if (!(DirectoryExists(data) || MakeDirectories(data)) ||
        !platform::WriteWholeFile(configPath, kConfig, std::char_traits<char>::length(kConfig)) ||
        !cConfigLoader::Instance().Load((std::string("/") + kConfigName).c_str())) {
        std::fprintf(stderr, "cannot load the sample configuration\n");
        return 1;
    }
    DeletePath(configPath);
    cOption::SetSettingsPath(JoinPath(engineFolder, "settingslook.ini"));

    cLook look(folder);
    platform::SetSheetHook(&look);
    const bool shown = OpenSettingsDialog(0);
    platform::SetSheetHook(nullptr);
    platform::ShutdownApplication();
    return shown && !look.failed ? 0 : 1;
}
