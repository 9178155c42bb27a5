/*
 * Turns the main window's messages, keyboard accelerators and the game pad into one command per
 * frame for the game loop. Poll drains the message queue through the mode's accelerator tables,
 * and OnWindowMessage records clicks, wheel turns and menu commands along the way. Poll then reads
 * the pad, maps raw codes to the player's assignments with cEventMap::Remap, and handles system
 * commands such as the settings dialog, the popup menu or the screen-mode switch itself. Pump and
 * KeepAnswering serve loops that must keep the window responsive without taking game input. The
 * pad latches and the pointer's shown state are file-level state shared by every call.
 */
#include "game/program/events.h"

#include "foundation/debug_log.h"
#include "foundation/path.h"
#include "foundation/system.h"
#include "foundation/timer.h"
#include "game/kernel/kernel_sound.h"
#include "game/kernel/kernel_system.h"
#include "game/message/msg.h"
#include "game/program/main_menu.h"
#include "game/program/main_window.h"
#include "game/script/script.h"
#include "game/settings/option.h"
#include "game/settings/settings_dialog.h"
#include "graphics/screen.h"
#include "platform/dialogs/message_box.h"
#include "platform/input_script/input_script.h"
#include "platform/media/clock.h"
#include "platform/media/joystick.h"
#include "platform/system/shell.h"
#include "platform/windows/message_loop.h"
#include "platform/windows/pointer.h"
#include "platform/windows/virtual_keys.h"
#include "platform/windows/window_host.h"

namespace {

using platform::Accel;
using platform::kFAlt;
using platform::kFShift;
using platform::kFVirtKey;

// Each entry matches a virtual-key code, with Alt or Shift added through modifiers.
constexpr Accel Key(uint32_t key, int code, uint8_t modifiers = 0)
{
    return Accel{static_cast<uint8_t>(kFVirtKey | modifiers), static_cast<uint16_t>(key), static_cast<uint16_t>(code)};
}

constexpr uint32_t Numpad(int digit)
{
    return platform::kVkNumpad0 + static_cast<uint32_t>(digit);
}

constexpr uint32_t Function(int number)
{
    return platform::kVkF1 + static_cast<uint32_t>(number - 1);
}

// Every mode.
constexpr Accel kTableAll[] = {
    Key(platform::kVkReturn, SCREENMODE, kFAlt),
    Key(platform::kVkA + ('D' - 'A'), DEBUG, kFAlt),
    Key(platform::kVkMenu, RAW_ALT, kFAlt),
    Key(Function(1), RAW_F1 + 0),   Key(Function(2), RAW_F1 + 1),   Key(Function(3), RAW_F1 + 2),
    Key(Function(4), RAW_F1 + 3),   Key(Function(5), RAW_F1 + 4),   Key(Function(6), RAW_F1 + 5),
    Key(Function(7), RAW_F1 + 6),   Key(Function(8), RAW_F1 + 7),   Key(Function(9), RAW_F1 + 8),
    Key(Function(10), RAW_F1 + 9),  Key(Function(11), RAW_F1 + 10), Key(Function(12), RAW_F1 + 11),
    Key(platform::kVkHome, CONFIG),
};

// Modal loops. The second Page Down entry is never reached: the first one wins.
constexpr Accel kTableModal[] = {
    Key(platform::kVkSpace, CLICK),   Key(platform::kVkReturn, CLICK), Key(platform::kVkEscape, CANCEL),
    Key(platform::kVkBack, CANCEL),   Key(platform::kVkTab, CANCEL),   Key(platform::kVkEnd, CANCEL),
    Key(platform::kVkNext, CANCEL),   Key(platform::kVkLeft, LEFT),    Key(platform::kVkRight, RIGHT),
    Key(platform::kVkUp, UP),         Key(platform::kVkDown, DOWN),    Key(Numpad(4), LEFT),
    Key(Numpad(6), RIGHT),            Key(Numpad(8), UP),              Key(Numpad(2), DOWN),
    Key(platform::kVkPrior, PAGEUP),  Key(Numpad(9), PAGEUP),          Key(platform::kVkNext, PAGEDOWN),
    Key(Numpad(3), PAGEDOWN),
};

// The message wait.
constexpr Accel kTableMessage[] = {
    Key(platform::kVkReturn, OK), Key(platform::kVkDown, OK),   Key(Numpad(2), OK),
    Key(platform::kVkUp, LOG),    Key(platform::kVkPrior, LOG), Key(Numpad(8), LOG),
    Key(Numpad(9), LOG),          Key(platform::kVkLeft, LEFT), Key(Numpad(4), LEFT),
    Key(platform::kVkRight, RIGHT), Key(Numpad(6), RIGHT),      Key(platform::kVkEnd, AUTO),
    Key(platform::kVkNext, SKIP), Key(Numpad(7), AUTO),         Key(Numpad(1), SKIP),
};

// Choices and maps.
constexpr Accel kTableSelect[] = {
    Key(platform::kVkReturn, CLICK), Key(platform::kVkPrior, LOG), Key(Numpad(9), LOG),
    Key(platform::kVkLeft, LEFT),    Key(platform::kVkRight, RIGHT), Key(platform::kVkUp, UP),
    Key(platform::kVkDown, DOWN),    Key(Numpad(4), LEFT),          Key(Numpad(6), RIGHT),
    Key(Numpad(8), UP),              Key(Numpad(2), DOWN),
};

// Shared by the message wait, choices and maps.
constexpr Accel kTableShared[] = {
    Key(platform::kVkSpace, RAW_SPACE),      Key(platform::kVkApps, MENU),
    Key(platform::kVkBack, LOG),             Key(platform::kVkTab, HIDE),
    Key(platform::kVkMultiply, MENU),        Key(platform::kVkDivide, CONFIG),
    Key(platform::kVkAdd, LOG),              Key(platform::kVkSubtract, HIDE),
    Key(platform::kVkInsert, SAVE),          Key(platform::kVkDelete, LOAD),
    Key(Numpad(0), SAVE),                    Key(platform::kVkDecimal, LOAD),
    Key(platform::kVkInsert, QSAVE, kFShift), Key(platform::kVkDelete, QLOAD, kFShift),
    Key(Numpad(0), QSAVE, kFShift),          Key(platform::kVkDecimal, QLOAD, kFShift),
};

// Pins each table's length, so adding or dropping an entry means updating this count as well.
static_assert(std::size(kTableAll) == 16 && std::size(kTableModal) == 19 && std::size(kTableMessage) == 15 &&
              std::size(kTableSelect) == 11 && std::size(kTableShared) == 16);

// Table indices per mode, in the order they are tried; -1 ends a list.
constexpr int kModeTables[5][4] = {
    {0, -1, -1, -1},  // Idle
    {0, 1, -1, -1},   // Modal
    {0, 2, 4, -1},    // Message
    {0, 3, 4, -1},    // Select
    {0, 3, 4, -1},    // Map
};

// The maker's web page, opened with the desktop's default browser.
constexpr const char* kHomePage = "https://example.com/";
// Relative to the program's own folder; PageAddress joins the two.
constexpr const char* kHelpFile = "Help\\index.htm";
constexpr const char* kCaption = "Vesk! Vosk!";

// The pages the desktop is asked to open, numbered as the late news of their failure names them.
enum ShownPage : platform::WParam { kHelpPage, kMakersPage };

struct ShownPageTexts {
    const char* name;  // for the terminal
    const char* box;   // for the player
};
// Indexed by ShownPage, so the order must follow the enum, with the help page first.
constexpr ShownPageTexts kShownPageTexts[] = {
    {"help page", "ヘルプを開くプログラムが見つかりません。"},
    {"home page", "ホームページを開くプログラムが見つかりません。"},
};

// Posted to the main window, the page in wparam, when the desktop's opener started but failed.
constexpr uint32_t kWmPageNotOpened = platform::kWmApp;

// Pad positions run 0 .. 65535; the middle three quarters count as centred.
constexpr uint32_t kPadLow = 8192;
// 65536 - 8192: positions above this count as right or down, and positions below kPadLow as left
// or up.
constexpr uint32_t kPadHigh = 57344;

// Mirrors the last state asked of the platform, so ShowPointer is called only on a change.
bool pointerShown = true;
// Latches are set when a pad direction fires and cleared when the stick returns to the centre
// band, so a held direction fires once.
bool padHorizontal = false;
bool padVertical = false;
// The same latching per button, for the low four button bits.
bool padButtons[4] = {};

// 0 when there is no main window yet.
platform::WindowId MainHandle()
{
    return cMainWindow::Instance()->GetHandle().Get();
}

}  // namespace

cEventMap::cEventMap()
{
    // The index order here is the one kModeTables refers to: 0 every mode, 1 modal, 2 message, 3
    // select and map, 4 shared.
    tables[0].Create(kTableAll, sizeof kTableAll);
    tables[1].Create(kTableModal, sizeof kTableModal);
    tables[2].Create(kTableMessage, sizeof kTableMessage);
    tables[3].Create(kTableSelect, sizeof kTableSelect);
    tables[4].Create(kTableShared, sizeof kTableShared);
}

cEventMap::~cEventMap() = default;

bool cEventMap::Translate(uint8_t mode, platform::WindowId window, const platform::Message& message) const
{
    // A mode outside the five, such as 255 before the first SetGameMode, uses the idle list, which
    // holds only the every-mode table.
    const int* order = mode < 5 ? kModeTables[mode] : kModeTables[0];
    for (int i = 0; i < 4 && order[i] >= 0; ++i) {
        // The first table that translates the message wins, so an every-mode key such as Alt+Enter
        // is never overridden by a mode table.
        if (tables[order[i]].Translate(window, message)) {
            return true;
        }
    }
    return false;
}

bool cEventMap::Remap(uint8_t mode, int8_t& code)
{
    // 0 means no input: it stays 0 and the result is false.
    if (code == 0) {
        return false;
    }
    // Modal loops give right and middle clicks and the wheel fixed meanings, so these never reach
    // the player's assignments below. A right click in a dialog is CANCEL (3).
    if (mode == GAMEMODE_MODAL) {
        switch (code) {
        case RAW_RBUTTON:
        case RAW_MBUTTON: code = CANCEL; break;
        case RAW_WHEEL_AWAY: code = PAGEUP; break;
        case RAW_WHEEL_TOWARDS: code = PAGEDOWN; break;
        default: break;
        }
    }
    // Raw codes become whatever command the settings assign: F3 arrives as RAW_F1 + 2 and becomes
    // gOption.CommandF[2].
    switch (code) {
    case RAW_SPACE: code = gOption.CommandSP; break;
    case RAW_RBUTTON: code = gOption.CommandRC; break;
    case RAW_MBUTTON: code = gOption.CommandCC; break;
    case RAW_WHEEL_AWAY: code = gOption.CommandWU; break;
    case RAW_WHEEL_TOWARDS: code = gOption.CommandWD; break;
    default:
        if (code >= RAW_F1 && code < RAW_F1 + 12) {
            code = gOption.CommandF[code - RAW_F1];
        } else if (code >= RAW_PAD1 && code < RAW_PAD1 + 4) {
            code = gOption.CommandPad[code - RAW_PAD1];
        }
        break;
    }
    // A raw code with no assignment here, such as RAW_ALT, is dropped rather than passed on as a
    // command. So is a setting of 30 or above.
    if (code >= kFirstRawCode) {
        code = 0;
    }
    return code != 0;
}

int8_t ReadJoystick()
{
    platform::JoystickState state;
    if (!platform::ReadJoystick(state)) {
        return 0;
    }
    // The centre band is kPadLow..kPadHigh inclusive on each axis: x = 4000 is left, x = 60000 is
    // right, and x = 32768 is neither.
    bool left = state.x < kPadLow;
    bool right = state.x > kPadHigh;
    bool up = state.y < kPadLow;
    bool down = state.y > kPadHigh;
    // Returning to the centre clears a latch. A stick moved from left straight to right without
    // passing the centre keeps its latch and fires nothing new.
    if (!left && !right) {
        padHorizontal = false;
    }
    if (!up && !down) {
        padVertical = false;
    }
    for (int i = 0; i < 4; ++i) {
        if (!(state.buttons & (1u << i))) {
            padButtons[i] = false;
        }
    }
    // One code per call: a new horizontal move wins over a new vertical one, which wins over a new
    // button. Any input that loses fires on a later poll if it is still held.
    if (!padHorizontal && (left || right)) {
        padHorizontal = true;
        return left ? LEFT : RIGHT;
    }
    if (!padVertical && (up || down)) {
        padVertical = true;
        return up ? UP : DOWN;
    }
    for (int i = 0; i < 4; ++i) {
        if (!padButtons[i] && (state.buttons & (1u << i))) {
            padButtons[i] = true;
            // Buttons come out raw, as RAW_PAD1 + i, for Remap to turn into the assigned command.
            return static_cast<int8_t>(RAW_PAD1 + i);
        }
    }
    return 0;
}

class cEvents::impl final : public cEvents {
public:
    bool IsAlive() override { return alive; }
    bool IsActive() override { return alive && enabled; }

    void SetEnabled(bool on) override
    {
        // Switching to idle also broadcasts when the mode was not idle already, so menus and
        // buttons drop mode-specific commands.
        enabled = on;
        SetGameMode(GAMEMODE_IDLE);
    }

    bool Poll(GameMode mode) override
    {
        // The global values a script changed since the last frame are written once per frame.
        cKernelSystem::Instance()->SaveGlobal();
        // The mode is set before draining, so observers and IsCommandEnabled already see this
        // frame's mode when menu commands arrive.
        SetGameMode(mode);
        // Commands last one frame: whatever the messages below set is the only command this poll
        // reports.
        command = 0;
        if (!alive) {
            return false;
        }
        // End-to-end runs wait for a poll of a kind before they send the input it should read.
        platform::NoteInputPoll(mode);
        if (!DrainMessages(mode, true)) {
            return false;
        }
        cKernelSound::Instance()->Update();
        // The activity timer restarts on every mouse message. The pointer therefore hides after
        // kHideCursorMs without mouse activity, but only when the option is on and input is
        // enabled.
        if (activity.GetElapsed() > kHideCursorMs && gOption.HideCursor && enabled) {
            ShowCursor(false);
        }
        int8_t code = ReadJoystick();
        if (enabled) {
            if (code != 0) {
                // A pad event replaces whatever command the messages left this frame.
                cEventMap::Remap(mode, code);
                command = code;
            }
            // System commands are handled here and are never reported to the game.
            if (HandleSystemCommand()) {
                command = 0;
            }
        } else {
            command = 0;
        }
        platform::WindowId window = MainHandle();
        if (window != 0) {
            int32_t x = 0;
            int32_t y = 0;
            // Client coordinates; when either conversion fails, the previous position stays.
            if (platform::GetCursorPos(x, y) && platform::ScreenToClient(window, x, y)) {
                mouseX = x;
                mouseY = y;
            }
        }
        return enabled;
    }

    bool Pump() override
    {
        command = 0;
        if (!alive) {
            return false;
        }
        // Drained with the modal tables and without remapping, so keys map as they do in dialogs
        // and raw codes stay untranslated.
        if (!DrainMessages(GAMEMODE_MODAL, false)) {
            return false;
        }
        // The result is dropped. The read only keeps the pad latches current, so a direction held
        // through a dialog does not fire when the game resumes.
        ReadJoystick();
        return enabled;
    }

    void WaitMessage() override { platform::WaitMessage(); }

    bool KeepAnswering() override
    {
        // Answers at most once every kAnswerMs; in between, it only reports whether the quit
        // message has been seen.
        if (!alive || sinceAnswered.GetElapsed() < kAnswerMs) {
            return alive;
        }
        sinceAnswered.Restart();
        platform::Message message;
        // Only messages from close through end-session are taken off the queue and dispatched;
        // input waits for the next Poll.
        while (platform::PeekMessage(message, platform::kWmClose, platform::kWmEndSession, true)) {
            if (message.message == platform::kWmQuit) {
                alive = false;
                break;
            }
            platform::DispatchMessage(message);
        }
        return alive;
    }

    bool OnWindowMessage(uint32_t message, platform::WParam wparam, platform::LParam) override
    {
        // Every mouse message counts as activity: it refreshes the left-button state, restarts the
        // hide timer and shows the pointer.
        if (message >= platform::kWmMouseMove && message <= platform::kWmMouseWheel) {
            leftButton = (wparam & platform::kMkLButton) != 0;
            activity.Restart();
            ShowCursor(true);
        }
        switch (message) {
        case kWmPageNotOpened:
            // Checked against the table size before it indexes kShownPageTexts.
            if (wparam < std::size(kShownPageTexts)) {
                TellPageNotOpened(static_cast<ShownPage>(wparam));
            }
            return true;
        case platform::kWmCommand:
            // A high word of 0 comes from a menu and 1 from an accelerator; other values are
            // control notifications and are ignored. The low byte is the command id.
            if (platform::HighWord(wparam) <= 1) {
                command = static_cast<int8_t>(wparam & 0xFF);
            }
            return true;
        case platform::kWmLButtonDown: command = CLICK; return true;
        case platform::kWmRButtonUp: command = RAW_RBUTTON; return true;
        case platform::kWmMButtonUp: command = RAW_MBUTTON; return true;
        case platform::kWmMouseWheel:
            // A positive wheel delta is a turn away from the player.
            command = static_cast<int16_t>(platform::HighWord(wparam)) > 0 ? RAW_WHEEL_AWAY : RAW_WHEEL_TOWARDS;
            return true;
        default: return false;
        }
    }

    CommandId GetCommand() override { return static_cast<CommandId>(command); }

    bool IsAdvance() override
    {
        // Only when the main window is active, so an OK or NEXT that reaches an inactive window
        // does not advance.
        return cMainWindow::Instance()->IsActive() && (command == OK || command == NEXT);
    }

    bool IsSkipHeld() override
    {
        return platform::IsKeyDown(platform::kVkControl) && cMainWindow::Instance()->IsActive();
    }

    bool IsButtonDown() override { return leftButton; }
    int GetMouseX() override { return mouseX; }
    int GetMouseY() override { return mouseY; }

    void SetMousePos(int x, int y) override
    {
        int32_t sx = x;
        int32_t sy = y;
        if (platform::ClientToScreen(MainHandle(), sx, sy)) {
            platform::SetCursorPos(sx, sy);
        }
    }

    void ShowCursor(bool show) override
    {
        if (show == pointerShown) {
            return;
        }
        pointerShown = show;
        platform::ShowPointer(show);
    }

private:
    // False when the quit message arrived.
    bool DrainMessages(uint8_t mode, bool remap)
    {
        platform::WindowId window = MainHandle();
        platform::Message message;
        // Peeks without removing, then GetMessage takes the same message off the queue. A false
        // GetMessage ends the loop and marks the pump dead.
        while (platform::PeekMessage(message, false)) {
            if (!platform::GetMessage(message)) {
                alive = false;
                return false;
            }
            // An accelerator hit becomes a command message for the window and is not dispatched as
            // a key as well.
            if (!map.Translate(mode, window, message)) {
                platform::DispatchMessage(message);
            }
            if (remap) {
                // Remapped after every message, so a raw code from a click or key is already a
                // command before the next message can overwrite it. A command that is already
                // mapped passes through unchanged.
                cEventMap::Remap(mode, command);
            }
        }
        return true;
    }

    bool HandleSystemCommand()
    {
        // Each system command shows the pointer before any dialog. Most also call Pump afterwards,
        // so messages queued while the dialog was open are drained without becoming game commands.
        switch (command) {
        case CONFIG:
            ShowCursor(true);
            OpenSettingsDialog(0);
            Pump();
            return true;
        case MENU:
            ShowCursor(true);
            cSubMenu::Popup();
            Pump();
            // Raw codes left by the click that closed the menu are not sent on: a right click
            // would otherwise reopen the menu by itself.
            if (command != CLICK && command < kFirstRawCode) {
                // The command chosen in the menu is posted back for the next Poll to read, since
                // this poll's command is cleared on return.
                platform::PostMessage(MainHandle(), platform::kWmCommand,
                                      static_cast<platform::WParam>(static_cast<uint8_t>(command)), 0);
            }
            return true;
        case TITLE:
            ShowCursor(true);
            if (platform::MessageBox(MainHandle(), "タイトル画面に戻ります", kCaption, platform::kMbOkCancel) ==
                platform::kIdOk) {
                cKernelSystem::Instance()->SaveGlobal();
                // Input stays disabled, so Poll reports no commands until SetEnabled(true). The
                // startup script then starts and the screen is cleared and presented.
                enabled = false;
                cScript::Instance()->Start(cSystem::Instance().GetStartupScript());
                // The old game's last message leaves its window too.
                cMsg::Instance()->Clear();
                cScreen& display = cScreen::Instance();
                display.Fill(RgbColor{});
                display.Present(false);
                Pump();
            }
            return true;
        case QUIT:
            ShowCursor(true);
            cMainWindow::Instance()->Close();
            return true;
        case VERSION:
            ShowCursor(true);
            OpenSettingsDialog(3);
            Pump();
            return true;
        case HOMEPAGE:
            OpenPage(kMakersPage);
            return true;
        case HELP:
            OpenPage(kHelpPage);
            platform::Sleep(10);
            return true;
        case SCREENMODE:
        case WINDOW:
        case FULLSCREEN: {
            // FULLSCREEN forces full screen, WINDOW forces windowed, and SCREENMODE toggles, so a
            // windowed game goes full screen.
            bool full = command == FULLSCREEN || (command == SCREENMODE && !gOption.GetScreenMode());
            gOption.SetScreenMode(full);
            gOption.Save();
            Pump();
            return true;
        }
        default: return false;
        }
    }

    static std::string PageAddress(ShownPage page)
    {
        // The help page is a file under the program's folder; the other page is the fixed web
        // address.
        return page == kHelpPage ? JoinPath(GetModuleDirectory(), kHelpFile) : kHomePage;
    }

    void OpenPage(ShownPage page)
    {
        // A failure to start an opener is reported here at once. A failure after the start comes
        // back as kWmPageNotOpened, posted to the main window with the page.
        if (!platform::OpenDocument(PageAddress(page).c_str(), {MainHandle(), kWmPageNotOpened, page})) {
            TellPageNotOpened(page);
        }
    }

    // A desktop without a program for web pages opens nothing, and so does an opener that ends in
    // failure: the player hears of it, and the terminal learns which page it was.
    void TellPageNotOpened(ShownPage page)
    {
        const ShownPageTexts& texts = kShownPageTexts[page];
        const std::string address = PageAddress(page);
        Tell(std::string("the desktop has no program to open the ") + texts.name + " " +
             (page == kHelpPage ? GetShownPath(address) : address));
        ShowCursor(true);
        platform::MessageBox(MainHandle(), texts.box, kCaption, platform::kMbOk);
    }

    // A CommandId, or a raw code of 30 or more until Remap turns it into one.
    int8_t command = 0;
    cEventMap map;
    bool alive = true;
    bool enabled = true;
    bool leftButton = false;
    int32_t mouseX = 0;
    int32_t mouseY = 0;
    // Restarted by each mouse message; its elapsed time drives pointer hiding.
    cTimer activity;
    cTimer sinceAnswered;
};

cEvents* cEvents::Instance()
{
    static cEvents::impl instance;
    return &instance;
}
