/*
 * Builds and runs the updater's one window. CreateUpdaterWindow stores the cUpdater in the
 * file-level pointer current, which the window procedure and its handlers read. It must therefore
 * be set before any message reaches UpdaterWndProc. kWmCreate makes the controls into current,
 * kWmPaint draws the banner, and button clicks arrive as kWmCommand for OnCommand. Destroying the
 * window posts the quit message that ends main's loop.
 */
#include "updater/updater_window.h"

#include "platform/dialogs/child_control.h"
#include "platform/dialogs/message_box.h"
#include "platform/windows/full_screen.h"
#include "platform/windows/message_loop.h"
#include "updater/banner.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr const char* kClassName = "VeskVoskFixpak";
constexpr int32_t kClientWidth = 497;
constexpr int32_t kClientHeight = 357;
// Pop-up with border, dialog frame and system menu: a titled window with a close box.
constexpr uint32_t kWindowStyle = platform::kWsPopup | platform::kWsCaption | platform::kWsSysMenu;

// Set by CreateUpdaterWindow; the handlers dereference it without a check.
cUpdater* current = nullptr;

const char* OutcomeText(platform::CommitOutcome outcome)
{
    switch (outcome) {
    case platform::CommitOutcome::Complete: return "更新しました";
    case platform::CommitOutcome::NothingReplaced: return "更新できませんでした";
    case platform::CommitOutcome::Unfinished: break;
    }
    // The new program stands beside the old data file; the next start puts the rest in place.
    return "更新を最後まで行えませんでした。\nこのプログラムをもう一度起動すると、残りの更新を行います。";
}

}  // namespace

platform::WindowId CreateUpdaterWindow(cUpdater& updater)
{
    current = &updater;
    // The class is registered once per process; a later call reuses it, but still points current
    // at the new updater.
    if (!platform::IsWindowClassRegistered(kClassName)) {
        platform::WindowClass windowClass;
        windowClass.style = platform::kCsHRedraw | platform::kCsVRedraw;
        windowClass.icon = platform::kProgramIconName;
        windowClass.arrowCursor = true;
        windowClass.hasBackground = true;
        windowClass.background = platform::GetButtonFaceColor();
        windowClass.name = kClassName;
        windowClass.proc = UpdaterWndProc;
        if (!platform::RegisterWindowClass(windowClass)) {
            return 0;
        }
    }
    int32_t screenWidth = 0;
    int32_t screenHeight = 0;
    platform::GetScreenSize(screenWidth, screenHeight);
    platform::CreateParams params;
    params.className = kClassName;
    params.title = "Vesk! Vosk! アップデート(1.01)";
    params.style = kWindowStyle;
    // The window system draws the frame outside this rectangle: it is the client area.
    params.x = (screenWidth - kClientWidth) / 2;
    // Worked case: on a 1920x1080 screen, x = (1920-497)/2 = 711 and y = (1080-357)/2 = 361.
    params.y = (screenHeight - kClientHeight) / 2;
    params.width = kClientWidth;
    params.height = kClientHeight;
    return platform::CreateWindow(params);
}

platform::LResult UpdaterWndProc(platform::WindowId window, uint32_t message, platform::WParam wparam,
                                 platform::LParam lparam)
{
    switch (message) {
    case platform::kWmCreate:
        CreateControls(window);
        // break rather than return, so the default procedure still runs for kWmCreate after the
        // controls are made.
        break;
    case platform::kWmDestroy:
        // Posts the quit message, which ends main's GetMessage loop.
        platform::PostQuitMessage(0);
        return 0;
    case platform::kWmPaint:
        DrawBanner(platform::BeginPaint(window));
        return 0;
    case platform::kWmCommand:
        // The low word of wparam carries the control id that the buttons made in CreateControls
        // send.
        OnCommand(window, platform::LowWord(wparam));
        break;
    default:
        break;
    }
    return platform::DefWindowProc(window, message, wparam, lparam);
}

void CreateControls(platform::WindowId window)
{
    // The report box starts at y 60, below the 55-pixel banner, and ends at 310. The buttons at y
    // 325 sit under it, with the cancel button ending at 400+90 = 490 of the 497-wide client.
    current->report.Create(window, 4, 60, 490, 250, platform::kEsMultiline | platform::kEsReadOnly, current->font);
    current->updateButton.Create(window, kUpdateButtonId, "更新", 305, 325, 90, 25, current->font);
    current->cancelButton.Create(window, kCancelButtonId, "ｷｬﾝｾﾙ", 400, 325, 90, 25, current->font);
}

void DrawBanner(platform::DeviceContext context)
{
    // The banner goes over what the window shows already (its erased background).
    platform::Frame frame;
    if (!platform::GetPresentedFrame(context, frame)) {
        // Without a readable frame, the banner alone is presented at its own size, with a stride
        // of 497*3 = 1491 bytes.
        platform::PresentFrame(context, kBannerPixels, kBannerWidth, kBannerHeight, kBannerWidth * 3);
        return;
    }
    // Clipped to the frame, so a client narrower or shorter than the banner gets only the overlap.
    // Each side uses its own stride: row 10 starts at byte 10*frame.width*3 in the frame and at
    // 10*1491 in the banner.
    int32_t width = std::min(kBannerWidth, frame.width);
    int32_t height = std::min(kBannerHeight, frame.height);
    for (int32_t y = 0; y < height; ++y) {
        std::memcpy(frame.pixels.data() + static_cast<size_t>(y) * frame.width * 3,
                    kBannerPixels + static_cast<size_t>(y) * kBannerWidth * 3, static_cast<size_t>(width) * 3);
    }
    platform::PresentFrame(context, frame.pixels.data(), frame.width, frame.height, frame.width * 3);
}

void OnCommand(platform::WindowId window, uint16_t id)
{
    if (id == kUpdateButtonId) {
        // With no install folder (none found, or held by another run) the click is ignored; main
        // has already posted the close in that case.
        if (current->installFolder.empty()) {
            return;
        }
        // ApplyUpdate runs inside the message handler. The window closes only after the box is
        // dismissed, whatever the outcome.
        platform::MessageBox(window, OutcomeText(ApplyUpdate(*current)), "Vesk! Vosk!", platform::kMbOk);
        platform::PostMessage(window, platform::kWmClose, 0, 0);
    } else if (id == kCancelButtonId) {
        platform::PostMessage(window, platform::kWmClose, 0, 0);
    }
}
