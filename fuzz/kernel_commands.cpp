#include "foundation/config.h"
#include "foundation/file_pack.h"
#include "foundation/path.h"
#include "foundation/save.h"
#include "game/kernel/kernel_system.h"
#include "game/kernel/view/kernel_view.h"
#include "game/message/msg_box.h"
#include "game/program/events.h"
#include "game/program/main_menu.h"
#include "game/program/main_window.h"
#include "game/script/script.h"
#include "game/script/script_log.h"
#include "platform/dialogs/message_box.h"
#include "platform/files/file_system.h"
#include "platform/files/program_location.h"
#include "platform/input_script/input_script.h"
#include "platform/media/clock.h"
#include "platform/windows/app.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

// A player at the keys of the main window: every presented frame moves the clock on by
// kFrameMs, and every other frame presses the next of Down, Return and Escape, which advance a
// message, choose in a box and leave a screen. After kFrames frames input is off, as a loaded
// game turns it off, so a loop that waits for anything else leaves too.
class Player final : public platform::ClockHook {
public:
    static constexpr uint32_t kFrameMs = 100;
    static constexpr int kFrames = 600;

    uint32_t Now() override { return now; }
    void Sleep(uint32_t ms) override
    {
        now += std::max(ms, kFrameMs);
        if (++frames == kFrames) {
            cEvents::Instance()->SetEnabled(false);
        } else if (frames % 2 == 0) {
            static const char* const kKeys[] = {"Down", "Return", "Escape"};
            platform::SendScriptKey(window, kKeys[frames / 2 % 3], false, false, false);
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

// Message boxes (the quit question) take "no" from the queue and are never shown. Each box an
// input answered leaves a line in their log, and its answer is queued again.
void QueueBoxAnswers(int count)
{
    for (int i = 0; i < count; ++i) {
        platform::QueueMessageBoxAnswer(platform::kIdNo);
    }
}

int BoxesAnswered()
{
    const fs::path log = folder / "boxes.txt";
    std::ifstream in(log);
    const auto lines = std::count(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>(), '\n');
    std::error_code failure;
    fs::remove(log, failure);
    return static_cast<int>(lines);
}

}  // namespace

// The program lives in a folder of its own under /tmp whose data folder holds links to the
// sample game's files (its packs and loose files) and the input's script: the game's layouts,
// pictures, sounds and configuration are all there, and what the game writes stays there. The
// main window is on Qt's offscreen platform, the sound on SDL's dummy driver.
extern "C" int LLVMFuzzerInitialize(int*, char*** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    char name[] = "/tmp/vvfuzz-XXXXXX";
    folder = mkdtemp(name);
    fs::create_directories(folder / "data" / "script");
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(VV_FUZZ_GAME) / "data")) {
        fs::create_symlink(entry.path(), folder / "data" / entry.path().filename());
    }
    platform::SetProgramArgument((folder / "VeskVosk").c_str());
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
    platform::SetMessageBoxLog((folder / "boxes.txt").string());
    QueueBoxAnswers(1);
    return 0;
}

// The bytes are the script "main.txt", run from its first line by the game's own interpreter and
// kernel. Each input starts from a new game with nothing saved and nothing read.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path = JoinPath(ProgramPaths::Instance().GetDataFolder(), "script\\main.txt");
    std::error_code failure;
    fs::remove_all(folder / "save", failure);
    if (!platform::WriteWholeFile(path, data, size)) {
        return 0;
    }
    std::srand(1);
    cScriptLog::GlobalMap().clear();
    cKernelSystem::Instance()->Reset("");
    cSave empty;
    empty.SetLoading(true);
    cKernelView::Instance()->Serialize(empty, true);
    cMsgBox::Instance()->ClearText();
    player.frames = 0;
    cEvents::Instance()->SetEnabled(true);
    cScript* script = cScript::Instance();
    if (script->Start("main.txt")) {
        for (int step = 0; step < kStepLimit && script->Step(); ++step) {
        }
    }
    script->Stop();
    QueueBoxAnswers(BoxesAnswered());
    return 0;
}
