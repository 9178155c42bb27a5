#include "game/program/main_window.h"

#include "foundation/direct_show.h"
#include "foundation/sound/direct_sound.h"
#include "foundation/system.h"
#include "game/program/display_link.h"
#include "game/program/events.h"
#include "game/program/main_menu.h"
#include "game/program/spot_pointer.h"
#include "game/settings/option.h"
#include "graphics/screen.h"
#include "platform/dialogs/message_box.h"
#include "platform/input_script/input_script.h"
#include "platform/system/program_end.h"
#include "platform/system/single_instance.h"
#include "platform/windows/full_screen.h"
#include "platform/windows/menu.h"
#include "platform/windows/message_loop.h"

#include <cstdlib>

namespace {

constexpr const char* kMainClass = "Zembrak_MainWindow";
constexpr const char* kMenuClass = "Zembrak_MenuWindow";
constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kGrey = 0x808080;

}  // namespace

class cMainWindow::impl final : public cWindowImpl, public cMainWindow {
public:
    impl() : cWindowImpl(kMainClass), cMainWindow(static_cast<cWindowImpl&>(*this)) {}

    bool Create() override
    {
        cSystem& system = cSystem::Instance();
        int32_t width = system.GetScreenSizeW();
        int32_t height = system.GetScreenSizeH();
        platform::AdjustWindowSize(width, height, true);
        int32_t areaWidth = 0;
        int32_t areaHeight = 0;
        platform::GetWorkAreaSize(areaWidth, areaHeight);
        windowedX = std::max((areaWidth - width) / 2, 0);
        windowedY = std::max((areaHeight - height) / 2, 0);
        windowedWidth = width;
        windowedHeight = height;
        cCreateInfo info;
        info.style = kWindowedStyle;
        info.x = windowedX;
        info.y = windowedY;
        info.width = width;
        info.height = height;
        if (!cWindowImpl::Create(info)) {
            return false;
        }
        cScreen::SetPresentWindow([]() -> cWindow* { return cMainWindow::Instance(); });
        InstallSpotPointer();
        // A movie that starts or closes changes which commands are offered.
        cDirectShow::SetStateHook([] { BroadcastState(false); });
        // While a movie opens, the window is drawn and a close or the end of the session is
        // answered, as between a script's steps.
        cDirectShow::SetWaitHook([] { return cEvents::Instance()->KeepAnswering(); });
        // End-to-end runs drive the window from a script when the environment names one.
        platform::StartInputScript(cWindowImpl::GetHandle());
        return true;
    }

    bool SetFullScreen(bool on) override
    {
        platform::WindowId hwnd = cWindowImpl::GetHandle();
        if (IsMoviePlaying() || hwnd == 0 || on == fullScreen) {
            return false;
        }
        if (on) {
            // The strip spans the screen, whatever the picture's size within it; the menu bar
            // takes the strip's width as it is attached.
            platform::PlaceAcrossScreenTop(cMenuWindow::Instance()->GetHandle().Get(), platform::GetMenuBarHeight());
            cMainMenu::Attach(true);
            if (EnterFullScreenDisplay(hwnd)) {
                fullScreen = true;
                return true;
            }
        }
        LeaveFullScreenDisplay(hwnd);
        fullScreen = false;
        platform::LeaveWindowFullScreen(hwnd, windowedX, windowedY, windowedWidth, windowedHeight);
        cMainMenu::Attach(false);
        return !on;
    }

    bool IsActive() override { return active; }

protected:
    void FillWindowClass(platform::WindowClass& windowClass) override
    {
        windowClass.style = platform::kCsHRedraw | platform::kCsVRedraw;
        windowClass.arrowCursor = true;
        windowClass.hasBackground = true;
        windowClass.background = kBlack;
        windowClass.icon = platform::kProgramIconName;
    }

    platform::LResult WindowProc(platform::WindowId hwnd, uint32_t message, platform::WParam wparam,
                                 platform::LParam lparam) override
    {
        if (cEvents::Instance()->OnWindowMessage(message, wparam, lparam)) {
            return 0;
        }
        if (fullScreen && message >= platform::kWmMouseMove && message <= platform::kWmMouseWheel) {
            // The screen's top edge, not the picture's: above a picture narrower than the screen
            // lies a black border.
            const int32_t x = static_cast<int16_t>(platform::LowWord(static_cast<uintptr_t>(lparam)));
            const int32_t y = static_cast<int16_t>(platform::HighWord(static_cast<uintptr_t>(lparam)));
            if (platform::IsInTopRows(hwnd, x, y, platform::GetMenuBarHeight())) {
                cMenuWindow::Instance()->Show();
            } else {
                cMenuWindow::Instance()->Hide();
            }
        }
        switch (message) {
        case platform::kWmCreate:
            platform::ListenForInstances(cSystem::Instance().GetProductID(), hwnd);
            cDirectSound::Instance().Open(hwnd);
            return 0;
        case platform::kWmDestroy:
            // The run ends with the window: what the player keeps is written before the display
            // and the sound device, either of which may stop answering, are let go.
            platform::BeginEnd(EXIT_SUCCESS);
            LeaveFullScreenDisplay(hwnd);
            cDirectSound::Instance().Close(hwnd);
            platform::StopListening(cSystem::Instance().GetProductID());
            platform::PostQuitMessage(0);
            return 0;
        case platform::kWmActivate:
            active = platform::LowWord(wparam) != platform::kWaInactive;
            return 0;
        case platform::kWmPaint:
            if (platform::GetUpdateRect(hwnd)) {
                const platform::DeviceContext context = platform::BeginPaint(hwnd);
                // A movie covers the window while it is open, as a window of its own would.
                if (!cDirectShow::Instance().Repaint()) {
                    cScreen::Instance().DrawToDC(context);
                }
            }
            return 0;
        case platform::kWmEraseBkgnd:
            return 0;
        case platform::kWmClose:
            cEvents::Instance()->ShowCursor(true);
            if (platform::MessageBox(hwnd, "終了しますか？", "Vesk! Vosk!", platform::kMbYesNo) == platform::kIdYes) {
                return platform::DefWindowProc(hwnd, message, wparam, lparam);
            }
            return 0;
        case platform::kWmEndSession:
            // The system ends the program: as a confirmed close, without the question.
            if (wparam) {
                platform::DestroyWindow(hwnd);
            }
            return 0;
        case platform::kWmSize:
        case platform::kWmSysCommand:
            if ((message == platform::kWmSize && wparam == platform::kSizeMaximized) ||
                (message == platform::kWmSysCommand && wparam == kMaximizeCommand)) {
                if (!IsMoviePlaying()) {
                    gOption.SetScreenMode(true);
                    gOption.Save();
                }
                return 0;
            }
            return platform::DefWindowProc(hwnd, message, wparam, lparam);
        default:
            return platform::DefWindowProc(hwnd, message, wparam, lparam);
        }
    }

private:
    bool active = false;
    bool fullScreen = false;
    int32_t windowedX = 0;
    int32_t windowedY = 0;
    int32_t windowedWidth = 0;
    int32_t windowedHeight = 0;
};

cMainWindow* cMainWindow::Instance()
{
    static cMainWindow::impl instance;
    return &instance;
}

class cMenuWindow::impl final : public cWindowImpl, public cMenuWindow {
public:
    impl() : cWindowImpl(kMenuClass), cMenuWindow(static_cast<cWindowImpl&>(*this))
    {
        // A window of its own would be placed where the window system likes (a Wayland
        // compositor places it anywhere) and would take the keyboard from the game as it shows:
        // laid over the top edge inside the main window, it stands there on every window system,
        // and only its open menus take the keys.
        cCreateInfo info;
        info.style = platform::kWsChild;
        info.width = cSystem::Instance().GetScreenSizeW();
        info.height = platform::GetMenuBarHeight();
        info.parent = cMainWindow::Instance()->GetHandle().Get();
        cWindowImpl::Create(info);
    }

protected:
    void FillWindowClass(platform::WindowClass& windowClass) override
    {
        windowClass.style = platform::kCsHRedraw | platform::kCsVRedraw;
        windowClass.arrowCursor = true;
        windowClass.hasBackground = true;
        windowClass.background = kGrey;
    }

    platform::LResult WindowProc(platform::WindowId hwnd, uint32_t message, platform::WParam wparam,
                                 platform::LParam lparam) override
    {
        switch (message) {
        case platform::kWmKillFocus:
            Hide();
            return platform::DefWindowProc(hwnd, message, wparam, lparam);
        case platform::kWmCommand:
            Hide();
            platform::PostMessage(cMainWindow::Instance()->GetHandle().Get(), message, wparam, lparam);
            return 0;
        default:
            return platform::DefWindowProc(hwnd, message, wparam, lparam);
        }
    }
};

cMenuWindow* cMenuWindow::Instance()
{
    static cMenuWindow::impl instance;
    return &instance;
}
