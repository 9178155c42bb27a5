// The program VeskVosk: start the services, make sure one copy runs, open the window and load
// the player's state, run the main script one step at a time, then save the read-text record.
// The command line is ignored.
#include "foundation/config.h"
#include "foundation/debug_log.h"
#include "foundation/file_pack.h"
#include "foundation/path.h"
#include "foundation/system.h"
#include "game/kernel/kernel_system.h"
#include "game/kernel/save_file.h"
#include "game/program/command.h"
#include "game/program/events.h"
#include "game/program/main_menu.h"
#include "game/program/main_window.h"
#include "game/script/script.h"
#include "game/script/script_log.h"
#include "game/settings/option.h"
#include "graphics/screen.h"
#include "platform/files/file_system.h"
#include "platform/files/program_location.h"
#include "platform/media/media_init.h"
#include "platform/system/end_signals.h"
#include "platform/system/program_end.h"
#include "platform/system/quiet_errors.h"
#include "platform/system/single_instance.h"
#include "platform/windows/app.h"

#include <cstdlib>
#include <ctime>
#include <string>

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
    // A game may keep its system files loose; a pack that is there but cannot be read is told.
    if (!cFilePack::Instance().Open(kSystemPack) &&
        FileExists(ProgramPaths::Instance().GetDataFolder() + kSystemPack)) {
        Tell("the system pack data/system.dat cannot be read; the game goes on without it");
    }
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
    // The first movie would otherwise wait for the media framework's start, which on a player's
    // very first start is long enough to leave the screen black between the pictures before it.
    platform::StartMediaFrameworkAhead();
    cFilePack& packs = cFilePack::Instance();
    packs.OpenAll();
    packs.Finalize();
    // Every mounted pack may now supply the configuration.
    cConfigLoader& config = cConfigLoader::Instance();
    config.Clear();
    config.Load(kConfigFile);
    // The save folder follows the configured product id: what a run stopped part-way left there
    // goes, and the quick-save flag is first read from there.
    RemoveSaveLeftovers();
    // Likewise beside the settings file; the staged copies there belong to an update the update
    // program has yet to finish.
    platform::RemoveLeftovers(GetDirectoryPart(cOption::GetSettingsPath()), platform::Leftovers::Replaced);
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
        // A script that goes on for long without waiting for the player still answers a close.
        events->KeepAnswering();
    }
    return true;
}

// Stopping the scripts commits the read runs of their open files to the record: the room's script
// still holds the last replayed scene. The end writes the player's files once, as it begins: when
// the window went, or here. A global value the script changed since is written as any change is.
// Nothing of the player's is written after this, so a copy started meanwhile may take over.
void ShutdownProgram()
{
    cScript::Instance()->Stop();
    cScript::RoomInstance()->Stop();
    platform::BeginEnd(EXIT_SUCCESS);
    cKernelSystem::Instance()->SaveGlobal();
    platform::ReleaseInstance();
}

// Written as an end begins, before any step that may wait on the sound server, the display, the
// bus or the media framework.
void WritePlayerFiles()
{
    cScript::Instance()->BreakReadRuns();
    cScript::RoomInstance()->BreakReadRuns();
    SaveReadRecord();
    cKernelSystem::Instance()->SaveGlobal();
}

// The entry's steps. Another running copy is brought forward instead, and this one ends before
// it has a window or touches any file.
int RunProgram()
{
    InitProgram();
    if (platform::GetInstanceFolder().empty()) {
        Tell("no private folder for the lock that lets one copy run at a time; this copy runs without it");
    }
    switch (platform::ClaimInstance(cSystem::Instance().GetProductID())) {
    case platform::Claim::Held:
        break;
    case platform::Claim::Running:
        Tell("the game is running already: its window is asked to come to the front, and this copy ends");
        return EXIT_SUCCESS;
    case platform::Claim::StillEnding:
        // Unless this copy was asked to end while it waited.
        if (!platform::HasEndBegun()) {
            Tell("the game was still ending after this copy had waited for it; this copy ends");
        }
        return EXIT_SUCCESS;
    }
    // Without a window nothing could be shown or asked; the player's files stay untouched.
    if (!StartProgram()) {
        Tell("the game window could not be created");
        return EXIT_FAILURE;
    }
    platform::SetEndWriter(WritePlayerFiles);
    if (!RunGame() && !cScript::Instance()->GetFault().empty()) {
        Tell(cScript::Instance()->GetFault());
    }
    ShutdownProgram();
    return EXIT_SUCCESS;
}

}  // namespace

int main(int, char** argv)
{
    // Set before any thread can read the environment.
    platform::QuietSoundLibrariesFromTheStart();
    platform::SetProgramArgument(argv[0]);
    // Only the program's name reaches the window system: no option on the command line counts.
    int windowArgc = 1;
    platform::StartApplication(windowArgc, argv);
    // A logout, a shutdown or Control+C ends the game as a confirmed quit does.
    platform::CatchEndSignals();
    int status = RunProgram();
    // Begun already when the window went; the steps left may wait on the display, the sound
    // server or the media framework.
    platform::BeginEnd(status);
    // The window outlives the run when the script ended; it goes here, before exit processing
    // destroys the services.
    platform::ShutdownApplication();
    // A run that ended early may leave the media framework still starting.
    platform::AwaitMediaFramework();
    return status;
}
