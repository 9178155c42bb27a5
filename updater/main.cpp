// fixpak: finds the installed game, shows what an update changes and, on "更新", copies the new
// main program and data file from the data folder beside it into the install folder.
#include "updater/install_folder.h"
#include "updater/update.h"
#include "updater/updater_window.h"

#include "platform/dialogs/message_box.h"
#include "platform/files/program_location.h"
#include "platform/input_script/input_script.h"
#include "platform/windows/app.h"
#include "platform/windows/message_loop.h"

int main(int argc, char** argv)
{
    platform::SetProgramArgument(argc > 0 ? argv[0] : nullptr);
    platform::StartApplication(argc, argv);
    int status = 0;
    {
        cUpdater updater;
        platform::WindowId window = CreateUpdaterWindow(updater);
        if (window) {
            platform::ShowWindow(window, platform::kSwShowNormal);
            platform::UpdateWindow(window);
            platform::StartInputScript(window);
            std::string folder = FindInstallFolder(window);
            if (!folder.empty()) {
                SetInstallFolder(updater, folder);
                if (!ClaimInstallFolder(updater)) {
                    platform::MessageBox(window, "更新はすでに実行中です", "Vesk! Vosk!", platform::kMbOk);
                }
            }
            if (updater.installFolder.empty()) {
                // Nothing to update: the window closes as soon as the loop runs.
                platform::PostMessage(window, platform::kWmClose, 0, 0);
            } else {
                FinishInterruptedUpdate(updater);
                PrepareUpdate(updater);
            }
            platform::Message message;
            while (platform::GetMessage(message)) {
                platform::DispatchMessage(message);
            }
        } else {
            status = 1;
        }
    }
    platform::ShutdownApplication();
    return status;
}
