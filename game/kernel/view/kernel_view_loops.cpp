#include "game/kernel/view/kernel_view_impl.h"

#include "foundation/str_util.h"
#include "foundation/timer.h"
#include "game/boxes/custom_box.h"
#include "game/boxes/log_box.h"
#include "game/boxes/map_box.h"
#include "game/boxes/menu_box.h"
#include "game/boxes/save_box.h"
#include "game/boxes/select_box.h"
#include "game/kernel/kernel.h"
#include "game/kernel/kernel_sound.h"
#include "game/kernel/kernel_system.h"
#include "game/message/msg.h"
#include "game/message/msg_box.h"
#include "game/program/command.h"
#include "game/program/events.h"
#include "game/settings/option.h"
#include "graphics/screen.h"
#include "graphics/screen_fader.h"
#include "platform/media/clock.h"

#include <cstdint>
#include <cstdlib>

namespace {

// System sounds of the loops.
constexpr int kSoundChosen = 3;
constexpr int kSoundModeToggled = 5;
constexpr int kSoundWindowShown = 6;
constexpr int kSoundWindowHidden = 7;
constexpr int kSoundScreen = 14;  // a screen opened or left

// The cross-fade from the scene before a message to the scene of the message.
constexpr int32_t kSceneFadeMs = 500;
// While the message window is hidden nothing is drawn, but input is polled at least this often,
// so the pad and the music's lowering under a voice go on.
constexpr uint32_t kHiddenPollMs = 30;

constexpr int kQuickSaveSlot = -1;

void PlaySystemSE(int number)
{
    cKernelSound::Instance()->PlaySystemSE(number);
}

bool IsClick()
{
    return cEvents::Instance()->GetCommand() == CLICK;
}

bool HasChapter()
{
    return !cKernelSystem::Instance()->GetChapter().empty();
}

// Until CLICK, OK or CANCEL the display shows the scene without the message window and buttons.
void HideMessageWindow(cKernelView::impl& view)
{
    cEvents* events = cEvents::Instance();
    cScreen& display = cScreen::Instance();
    cScreen& back = cScreen::BackInstance();
    PlaySystemSE(kSoundWindowHidden);
    view.ComposeScene(back);
    display.Copy(back);
    display.Present(true);
    while (events->Poll(GAMEMODE_MODAL)) {
        CommandId command = events->GetCommand();
        if (command == CLICK || command == OK || command == CANCEL) {
            PlaySystemSE(kSoundWindowShown);
            events->Pump();
            return;
        }
        platform::Sleep(kHiddenPollMs);
    }
}

// A message reached while skipping: shown whole for one pass, unless the player clicks the SKIP
// button, whose command ends skip mode on the next pass.
void ShowSkippedMessage(cKernelView::impl& view)
{
    cEvents* events = cEvents::Instance();
    cMsgBox* box = cMsgBox::Instance();
    while (true) {
        if (!events->Poll(GAMEMODE_MODAL)) {
            return;
        }
        if (view.HandleSystemKeys()) {
            continue;
        }
        const char* name = box->HitSpot("SKIP");
        if (!name || !IsClick()) {
            break;
        }
        PostCommandWord(name);
    }
    cScreen& display = cScreen::Instance();
    cScreen& back = cScreen::BackInstance();
    if (view.dirty) {
        view.ComposeScene(back);
    }
    display.Copy(back);
    cMsg::Instance()->Update(display, true);
    cCustomBox::Instance()->Draw(display, false);
    box->DrawSkipIcon(display);
    box->DrawButtons(display);
    display.Present(false);
}

// Auto mode leaves a finished message once its delay has passed since the message began, or a
// voiced one once its voice has ended. A voice that never started (switched off for its speaker,
// or a missing file) does not make the message leave at once: it waits as its text asks.
class cAutoAdvance {
public:
    cAutoAdvance() : delay(cMsg::Instance()->GetAutoDelay()) { Listen(); }

    // Once per pass, so a voice is noticed whenever it plays.
    void Listen() { voiceHeard = voiceHeard || cKernelSound::Instance()->IsVoicePlaying(); }

    bool IsDue() const
    {
        if (delay > 0) {
            return Elapsed(delay);
        }
        if (voiceHeard) {
            return !cKernelSound::Instance()->IsVoicePlaying();
        }
        return Elapsed(cMsg::Instance()->GetTextDelay());
    }

private:
    bool Elapsed(int ms) const { return static_cast<int64_t>(stopwatch.GetElapsed()) > ms; }

    cTimer stopwatch;  // from the start of the message, typing included
    const int delay;   // 0 for a voiced message
    bool voiceHeard = false;
};

}  // namespace

bool cKernelView::impl::HandleSystemKeys()
{
    cEvents* events = cEvents::Instance();
    switch (events->GetCommand()) {
    case CANCEL:
        ClearSkipAuto();
        return true;
    case HIDE:
        HideMessageWindow(*this);
        return true;
    case LOG:
        PlaySystemSE(kSoundScreen);
        RunLog();
        events->Pump();
        return true;
    case AUTO:
        PlaySystemSE(kSoundModeToggled);
        autoMode = !autoMode;
        skip = false;
        return true;
    case SKIP:
        PlaySystemSE(kSoundModeToggled);
        skip = !skip;
        autoMode = false;
        return true;
    case SAVE:
        // A game without a chapter title cannot be saved.
        if (HasChapter()) {
            PlaySystemSE(kSoundScreen);
            cSaveBox::Instance()->Run(cSaveBox::kSave);
            events->Pump();
        }
        return true;
    case LOAD:
        if (HasChapter()) {
            PlaySystemSE(kSoundScreen);
        }
        cSaveBox::Instance()->Run(cSaveBox::kLoad);
        events->Pump();
        return true;
    case QSAVE:
        cKernel::Instance()->Save(kQuickSaveSlot);
        events->Pump();
        return true;
    case QLOAD:
        cKernel::Instance()->Load(kQuickSaveSlot);
        events->Pump();
        return true;
    default:
        return false;
    }
}

bool cKernelView::impl::RunMessage()
{
    // The text stays in the window when the wait ends, so that a choice asked next shows its
    // question; the next message, a loaded game or the title clears it.
    cMsgBox* box = cMsgBox::Instance();
    if (IsSkip()) {
        ShowSkippedMessage(*this);
        return true;
    }
    cEvents* events = cEvents::Instance();
    cMsg* msg = cMsg::Instance();
    cCustomBox* meter = cCustomBox::Instance();
    cScreen& display = cScreen::Instance();
    cScreen& back = cScreen::BackInstance();
    cScreen& work = cScreen::WorkInstance();

    // First, while the message's voice has only just started.
    cAutoAdvance autoAdvance;
    work.Copy(back);  // the scene before this message
    if (dirty) {
        ComposeScene(back);
    }
    box->SetUpdateRegions(display);
    box->ResetButtons(true);
    cScreenFader fader;
    fader.Start(kSceneFadeMs);
    bool settled = false;  // the still picture is in the work screen
    auto drawIndicator = [&] {
        if (IsAuto()) {
            box->DrawAutoIcon(display);
        } else {
            box->DrawWaitIcon(display);
        }
    };

    while (events->Poll(IsAuto() ? GAMEMODE_MODAL : GAMEMODE_MESSAGE)) {
        autoAdvance.Listen();
        if (HandleSystemKeys()) {
            settled = false;
            continue;
        }
        bool advance = events->IsAdvance() || IsSkip();
        const bool click = IsClick();
        // Outside auto mode any button under the pointer is taken; in it only AUTO, which ends it.
        const char* name = box->HitSpot(IsAuto() ? "AUTO" : nullptr);
        if (name && click) {
            PostCommandWord(name);
            continue;
        }
        advance = advance || click;
        if (meter->HandleClick()) {
            settled = false;
            advance = false;
        }
        const bool finished = msg->IsFinished();
        const bool faded = fader.IsDone();
        if (advance && finished) {
            break;
        }
        if (finished && IsAuto() && autoAdvance.IsDue()) {
            break;
        }
        if (advance || gOption.NoEffect || gOption.EasyEffect) {
            fader.Start(0);
        }
        if (finished && faded) {
            if (!settled) {
                work.Copy(back);
                msg->Update(work, true);
                meter->Draw(work, false);
                display.Copy(work);
                settled = true;
            }
            // Only the indicator's and the buttons' rectangles change while the text stands.
            display.region.CopyFrom(work);
            drawIndicator();
            box->DrawButtons(display);
            display.Present(true);
        } else {
            fader.Step(display, work, back);
            msg->Update(display, advance);
            meter->Draw(display, false);
            box->DrawButtons(display);
            if (finished) {
                drawIndicator();
            }
            display.Present(false);
        }
    }
    return true;
}

int cKernelView::impl::RunSelect(const std::vector<std::string>& lines)
{
    cSelectBox* select = cSelectBox::Instance();
    if (!select->Setup(lines)) {
        return -1;
    }
    cEvents* events = cEvents::Instance();
    cMsgBox* box = cMsgBox::Instance();
    cScreen& display = cScreen::Instance();
    cScreen& back = cScreen::BackInstance();
    ComposeScene(back);
    cScreen::WorkInstance().Copy(back);
    box->ResetButtons(false);
    events->Pump();

    int result = 0;
    while (events->Poll(GAMEMODE_SELECT)) {
        if (HandleSystemKeys()) {
            continue;
        }
        // The choice is confirmed one pass after the click, once its frame has been shown.
        if (result != 0) {
            PlaySystemSE(kSoundChosen);
            break;
        }
        const bool click = IsClick();
        const char* name = box->HitSpot(nullptr);
        if (name && click) {
            PostCommandWord(name);
        }
        const char* label = select->Input();
        if (label && click) {
            result = static_cast<int>(std::atol(label));
        }
        // The message before the choice stays in its window.
        display.Copy(back);
        cMsg::Instance()->Update(display, result != 0);
        select->Draw(display);
        box->DrawButtons(display);
        display.Present(true);
    }
    select->Clear();
    if (!gOption.KeepSkip) {
        skip = false;
    }
    return result;
}

int cKernelView::impl::RunMap(const std::vector<std::string>& lines)
{
    ClearLayers("");
    cMapBox* map = cMapBox::Instance();
    if (!map->Setup(lines)) {
        return -1;
    }
    cEvents* events = cEvents::Instance();
    cScreen& display = cScreen::Instance();
    cScreen& back = cScreen::BackInstance();
    auto drawMap = [map](cScreen& screen) {
        map->DrawBase(screen);
        map->DrawSpots(screen);
    };
    drawMap(back);
    events->Pump();

    int result = 0;
    while (events->Poll(GAMEMODE_MAP)) {
        // The map has no message window to hide.
        if (events->GetCommand() == HIDE || HandleSystemKeys()) {
            continue;
        }
        if (result != 0) {
            PlaySystemSE(kSoundChosen);
            break;
        }
        const char* name = map->Input();
        if (name && IsClick()) {
            if (PostCommandWord(name)) {
                continue;
            }
            if (StrEqualNoCase(name, "SIDE")) {
                PlaySystemSE(kSoundScreen);
                map->ToggleSide();
                drawMap(back);
                events->Pump();
                continue;
            }
            if (IsViewNumber(name)) {
                result = static_cast<int>(std::atol(name));
            }
        }
        drawMap(display);
        display.Present(true);
    }
    map->Clear();
    if (!gOption.KeepSkip) {
        skip = false;
    }
    return result;
}

// No in-game command is taken here, and skip mode is left as it is.
int cKernelView::impl::RunMenu(const std::vector<std::string>& lines, const char* fileName)
{
    ClearLayers("");
    cMenuBox* menu = cMenuBox::Instance();
    if (!menu->Setup(lines, fileName)) {
        return -1;
    }
    cEvents* events = cEvents::Instance();
    cScreen& display = cScreen::Instance();
    cScreen& back = cScreen::BackInstance();
    menu->DrawImage(back);
    events->Pump();

    int result = 0;
    while (events->Poll(GAMEMODE_MODAL) && result == 0) {
        if (events->GetCommand() == CANCEL) {
            break;
        }
        const char* label = menu->Input();
        if (label && IsClick() && IsViewNumber(label)) {
            result = static_cast<int>(std::atol(label));
        }
        display.Copy(back);
        menu->DrawSpots(display);
        display.Present(true);
    }
    menu->Clear();
    return result;
}

bool cKernelView::impl::RunLog()
{
    cScreen& display = cScreen::Instance();
    cScreen& back = cScreen::BackInstance();
    cScreen& work = cScreen::WorkInstance();
    if (dirty) {
        ComposeScene(back);
    }
    work.Copy(back);
    cLogBox* log = cLogBox::Instance();
    if (!log->Open(work)) {
        return false;
    }
    cEvents* events = cEvents::Instance();
    events->Pump();
    while (events->Poll(GAMEMODE_MODAL)) {
        if (events->GetCommand() == CANCEL) {
            PlaySystemSE(kSoundScreen);
            break;
        }
        log->Input(events->GetCommand());
        display.Copy(work);
        log->Draw(display);
        display.Present(true);
    }
    log->Close();
    return true;
}
