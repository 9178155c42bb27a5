/*
 * Implements the demo tools' window. Open creates a visible window sized to the screen's bitmap
 * and, through the file-level pointer, makes it where cScreen presents; the destructor undoes that
 * only when this window is the registered one. PresentAndSave pumps messages for a while so the
 * window is mapped and exposed, presents the display screen, then grabs the window's pixels into a
 * PNG. Paint messages draw the display screen into the window.
 */
#include "tools/demowindow/demo_window.h"

#include "graphics/screen.h"
#include "platform/media/clock.h"
#include "platform/windows/app.h"
#include "platform/windows/message_loop.h"
#include "platform/windows/window_host.h"

#include <cstdio>

using namespace platform;

namespace {

// The open demo window, read by the callback given to cScreen in Open; null when none is open.
cDemoWindow* shown = nullptr;

}  // namespace

cDemoWindow::cDemoWindow() : cWindowImpl("DemoWindow"), cWindow(static_cast<cWindowImpl&>(*this)) {}

cDemoWindow::~cDemoWindow()
{
    Close();
    if (shown == this) {
        cScreen::SetPresentWindow(nullptr);
        shown = nullptr;
    }
}

bool cDemoWindow::Open(const char* title)
{
    cWindowImpl::cCreateInfo info;
    info.title = title;
    info.style = kWsVisible | kWsCaption | kWsSysMenu | kWsMinimizeBox;
    info.x = 40;
    info.y = 40;
    info.width = cScreen::GetBitmapInfo().width;
    info.height = -cScreen::GetBitmapInfo().height;
    if (!Create(info)) {
        return false;
    }
    shown = this;
    cScreen::SetPresentWindow([]() -> cWindow* { return shown; });
    return true;
}

bool cDemoWindow::PresentAndSave(const char* tool, const char* out)
{
    Message message;
    // Fifty rounds of draining the queue and sleeping 10 ms: about half a second for the window to
    // be mapped and exposed.
    for (int i = 0; i < 50; ++i) {
        while (PeekMessage(message, true)) {
            DispatchMessage(message);
        }
        Sleep(10);
    }
    // Presented after the wait, so the display screen lies over whatever exposure painted; the
    // events that follow let the drawing land before the grab.
    cScreen::Instance().Present(false);
    ProcessWindowEvents(false);

    Frame frame;
    if (!GrabWindow(cWindowImpl::GetHandle(), frame) || !SaveFramePng(frame, out)) {
        std::fprintf(stderr, "%s: could not save %s\n", tool, out);
        return false;
    }
    std::printf("%s: %dx%d\n", out, frame.width, frame.height);
    return true;
}

void cDemoWindow::FillWindowClass(WindowClass& windowClass)
{
    windowClass.arrowCursor = true;
}

LResult cDemoWindow::WindowProc(WindowId hwnd, uint32_t message, WParam wparam, LParam lparam)
{
    if (message == kWmPaint) {
        cScreen::Instance().DrawToDC(BeginPaint(hwnd));
        return 0;
    }
    if (message == kWmDestroy) {
        PostQuitMessage(0);
    }
    return DefWindowProc(hwnd, message, wparam, lparam);
}
