#include "data_file.h"
#include "foundation/config.h"
#include "foundation/file_pack.h"
#include "foundation/save.h"
#include "game/kernel/kernel_system.h"
#include "game/kernel/save_file.h"
#include "game/kernel/view/kernel_view.h"
#include "game/program/events.h"
#include "game/program/main_menu.h"
#include "game/program/main_window.h"
#include "game/script/script.h"
#include "game/script/script_log.h"
#include "platform/dialogs/file_dialog.h"
#include "platform/dialogs/message_box.h"
#include "platform/input_script/input_script.h"
#include "platform/media/clock.h"
#include "platform/windows/app.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

// fontconfig and GLib keep their caches for the whole process; they are no leaks of the engine's.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\nleak:libglib-2.0.so\n";
}

namespace {

namespace fs = std::filesystem;

// A player at the keys of the main window: every presented frame moves the clock on by kFrameMs,
// so a fade or a wait passes in a few frames, and presses the next of Return, Down, Return and
// Escape, which advance a message, choose in a box and leave a screen. At kFrames input goes
// off, as a loaded game turns it off, so a loop that waits for anything else leaves too.
class Player final : public platform::ClockHook {
public:
    static constexpr uint32_t kFrameMs = 250;
    static constexpr int kFrames = 300;

    uint32_t Now() override { return now; }
    void Sleep(uint32_t ms) override
    {
        now += std::max(ms, kFrameMs);
        if (++frames == kFrames) {
            cEvents::Instance()->SetEnabled(false);
        } else if (frames < kFrames) {
            static const char* const kKeys[] = {"Return", "Down", "Return", "Escape"};
            platform::SendScriptKey(window, kKeys[frames % 4], false, false, false);
        }
    }

    platform::WindowId window = 0;
    uint32_t now = 1000;
    int frames = 0;
};

Player player;
fs::path folder;  // the program's, with the game's data

// The script steps an input may take: every message and command of a long script.
constexpr int kStepLimit = 300;

// Message boxes (the quit question) answer "no" and file dialogs (a slot file's export or import)
// are cancelled, from their queues, and never show. Each needs a command or a key, so an input
// with this many answers waiting cannot run out.
void QueueAnswers()
{
    constexpr size_t kAnswers = kStepLimit + Player::kFrames;
    while (platform::QueuedMessageBoxAnswers() < kAnswers) {
        platform::QueueMessageBoxAnswer(platform::kIdNo);
    }
    while (platform::QueuedFileDialogAnswers() < kAnswers) {
        platform::QueueFileDialogCancel();
    }
}

// A new game for each input: the reset command the title runs, then the view's state as a load
// of a slot without one sets it, which takes back what a reset leaves (the meter, the layers'
// offsets). The message window keeps its glyphs while the text size stays.
void NewGame()
{
    cKernelSystem::Instance()->Reset("");
    cSave empty;
    empty.SetLoading(true);
    cKernelView::Instance()->Serialize(empty, true);
}

// The global values an input changed are in the global data file once it has been written; the
// same file with every value 0, loaded with the configuration, sets them back.
void ForgetGlobalValues()
{
    constexpr uint32_t kSignatureSize = 8;  // "BaseData"
    cKernelSystem::Instance()->SaveGlobal();
    const std::string path = GetSaveFilePath("global.dat");
    cStream file;
    char signature[kSignatureSize];
    cSave root;
    if (!ReadSaveFile(path, file) || !file.Read(signature, kSignatureSize) || !root.Load(file)) {
        return;
    }
    for (auto& [key, value] : root.GetData().ints) {
        value = 0;
    }
    cStream zeroed;
    if (zeroed.Write(signature, kSignatureSize) && root.Save(zeroed) && WriteSaveFile(path, zeroed)) {
        NotifyConfigObservers();
    }
}

}  // namespace

// The program's data folder holds links to the sample game's files (its packs and loose files)
// and the input's script: the game's layouts, pictures, sounds and configuration are all there,
// and what the game writes stays in the program's folder. The main window is on Qt's offscreen
// platform, the sound on SDL's dummy driver. The window's single-copy socket goes in that folder
// too, as its runtime folder: it leaves with the folder, and a game the developer plays meanwhile
// keeps its own.
extern "C" int LLVMFuzzerInitialize(int*, char*** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    folder = ProgramFolder();
    setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(VV_FUZZ_GAME) / "data")) {
        fs::create_symlink(entry.path(), folder / "data" / entry.path().filename());
    }
    static int argc = 1;
    platform::StartApplication(argc, *argv);
    cFilePack::Instance().OpenAll();
    cFilePack::Instance().Finalize();
    cConfigLoader::Instance().Load("/system/config.ini");
    if (!cMainWindow::Instance()->Create()) {
        abort();
    }
    cMainMenu::Attach(false);
    cMainWindow::Instance()->Show();
    player.window = cMainWindow::Instance()->GetHandle().Get();
    platform::SetClockHook(&player);
    return 0;
}

// The bytes are the script "main.txt", run from its first line by the game's own interpreter and
// kernel in a new game with nothing saved and nothing read.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string file = (folder / "data" / "script" / "main.txt").string();
    if (!WriteInput(file, data, size)) {
        return 0;
    }
    std::srand(1);
    QueueAnswers();
    player.frames = 0;
    cEvents::Instance()->SetEnabled(true);
    cScript* script = cScript::Instance();
    if (script->Start("main.txt")) {
        for (int step = 0; step < kStepLimit && script->Step(); ++step) {
        }
    }
    script->Stop();
    // What the input made goes with it, so the next one starts as this one did.
    cScriptLog::GlobalMap().clear();
    NewGame();
    ForgetGlobalValues();
    std::error_code failure;
    fs::remove_all(folder / "save", failure);
    return 0;
}
