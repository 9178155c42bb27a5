// The program VeskVosk: start the services, make sure one copy runs, open the window and load
// the player's state, run the main script one step at a time, then save the read-text record.
// The command line is ignored.
#include "foundation/config.h"
#include "foundation/file_pack.h"
#include "foundation/system.h"
#include "game/command.h"
#include "game/events.h"
#include "game/kernel_system.h"
#include "game/main_menu.h"
#include "game/main_window.h"
#include "game/option.h"
#include "game/save_file.h"
#include "game/script.h"
#include "game/script_log.h"
#include "graphics/screen.h"
#include "platform/app.h"
#include "platform/program_location.h"
#include "platform/single_instance.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

// The first start always runs this script; the configured start script serves only the return
// to the title.
constexpr const char* kStartScript = "_start.txt";
constexpr const char* kConfigFile = "/system/config.ini";
constexpr const char* kSystemPack = "system.dat";

// The multimedia timer and the object model need no set-up here; only the system pack can
// supply the configuration yet.
void InitProgram()
{
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    cFilePack::Instance().Open(kSystemPack);
    cConfigLoader& config = cConfigLoader::Instance();
    config.Clear();
    config.Load(kConfigFile);
}

// False when the main window could not be made; nothing else that fails stops the start.
bool StartProgram()
{
    cMainWindow* window = cMainWindow::Instance();
    if (!window->Create()) {
        return false;
    }
    cMainMenu::Attach(false);
    window->Show();
    cScreen& display = cScreen::Instance();
    display.Clear();
    display.Present(false);
    cFilePack& packs = cFilePack::Instance();
    packs.OpenAll();
    packs.Finalize();
    // Every mounted pack may now supply the configuration.
    cConfigLoader& config = cConfigLoader::Instance();
    config.Clear();
    config.Load(kConfigFile);
    // The save folder follows the configured product id: what a run stopped part-way left there
    // goes, and the quick-save flag read before the program started is read again from there.
    RemoveSaveLeftovers();
    RefreshQuickSave();
    LoadReadRecord();
    gOption.Load();
    return true;
}

// Loading a game or returning to the title disables input, which unwinds every frame loop back
// to here; input comes back on before the script goes on from its new position. True when the
// window is gone, false when a step failed or the script ended.
bool RunGame()
{
    cScript* script = cScript::Instance();
    script->Start(kStartScript);
    cEvents* events = cEvents::Instance();
    while (events->IsAlive()) {
        events->SetEnabled(true);
        if (!script->Step()) {
            return false;
        }
    }
    return true;
}

// Stopping the script commits the read runs of its open files to the record; global values the
// script changed since the last frame are written too.
void ShutdownProgram()
{
    cScript::Instance()->Stop();
    SaveReadRecord();
    cKernelSystem::Instance()->SaveGlobal();
}

// The entry's steps. Another running copy is brought forward instead, and this one ends before
// it has a window or touches any file.
int RunProgram()
{
    InitProgram();
    if (!platform::ClaimInstance(cSystem::Instance().GetProductID())) {
        return EXIT_SUCCESS;
    }
    // Without a window nothing could be shown or asked; the player's files stay untouched.
    if (!StartProgram()) {
        std::fputs("VeskVosk: the game window could not be created\n", stderr);
        return EXIT_FAILURE;
    }
    RunGame();
    ShutdownProgram();
    return EXIT_SUCCESS;
}

}  // namespace

int main(int, char** argv)
{
    platform::SetProgramArgument(argv[0]);
    // Only the program's name reaches the window system: no option on the command line counts.
    int windowArgc = 1;
    platform::StartApplication(windowArgc, argv);
    int status = RunProgram();
    // The window outlives the run when the script ended; it goes here, before exit processing
    // destroys the services.
    platform::ShutdownApplication();
    return status;
}
