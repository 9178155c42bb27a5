// vv_windowdemo [OUT.png]: opens a window of the configured screen size, presents the display
// screen half-way through a cross-fade from colour bars to a gradient, and writes what the window
// system shows of the window to OUT.png (default "windowdemo.png"). Runs off screen where there
// is no display.
#include "foundation/window.h"
#include "graphics/screen.h"
#include "platform/app.h"
#include "platform/clock.h"
#include "platform/message_loop.h"
#include "platform/window_host.h"

#include <cstdio>

namespace {

using namespace platform;

class cDemoWindow : public cWindowImpl, public cWindow {
public:
    cDemoWindow() : cWindowImpl("WindowDemo"), cWindow(static_cast<cWindowImpl&>(*this)) {}

protected:
    void FillWindowClass(WindowClass& windowClass) override { windowClass.arrowCursor = true; }

    LResult WindowProc(WindowId hwnd, uint32_t message, WParam wparam, LParam lparam) override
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
};

cDemoWindow* demo = nullptr;

void ColourBars(cScreen& screen)
{
    static const RgbColor kBars[] = {{255, 255, 255}, {255, 255, 0}, {0, 255, 255}, {0, 255, 0},
                                     {255, 0, 255},   {255, 0, 0},   {0, 0, 255},   {0, 0, 0}};
    int32_t width = screen.GetWidth() / 8;
    for (int32_t i = 0; i < 8; ++i) {
        screen.FillRect(kBars[i], i * width, 0, i == 7 ? screen.GetWidth() - 7 * width : width, screen.GetHeight());
    }
}

void Gradient(cScreen& screen)
{
    for (int32_t y = 0; y < screen.GetHeight(); ++y) {
        for (int32_t x = 0; x < screen.GetWidth(); ++x) {
            uint8_t* p = screen.GetPixelAt(x, y);
            p[0] = static_cast<uint8_t>(255 * y / screen.GetHeight());  // blue grows downwards
            p[1] = static_cast<uint8_t>(((x / 40) + (y / 40)) % 2 ? 200 : 40);  // green checks
            p[2] = static_cast<uint8_t>(255 * x / screen.GetWidth());  // red grows rightwards
        }
    }
}

}  // namespace

int main(int argc, char** argv)
{
    const char* out = argc > 1 ? argv[1] : "windowdemo.png";
    StartApplication(argc, argv);
    int status = 1;
    {
        cDemoWindow window;
        demo = &window;
        cScreen::SetPresentWindow([]() -> cWindow* { return demo; });

        cWindowImpl::cCreateInfo info;
        info.title = "Vesk! Vosk! window demo";
        info.style = kWsVisible | kWsCaption | kWsSysMenu | kWsMinimizeBox;
        info.x = 40;
        info.y = 40;
        info.width = cScreen::GetBitmapInfo().width;
        info.height = -cScreen::GetBitmapInfo().height;
        if (!window.Create(info)) {
            std::fprintf(stderr, "vv_windowdemo: no window\n");
            return 1;
        }
        cScreen& work = cScreen::WorkInstance();
        cScreen& back = cScreen::BackInstance();
        ColourBars(work);
        Gradient(back);
        cScreen::Instance().CrossFade(work, back, 128);

        // Let the window system map and expose the window, then present over whatever it drew.
        Message message;
        for (int i = 0; i < 50; ++i) {
            while (PeekMessage(message, true)) {
                DispatchMessage(message);
            }
            Sleep(10);
        }
        cScreen::Instance().Present(false);
        ProcessWindowEvents(false);

        Frame shown;
        if (GrabWindow(static_cast<cWindow&>(window).GetHandle().Get(), shown) && SaveFramePng(shown, out)) {
            std::printf("%s: %dx%d\n", out, shown.width, shown.height);
            status = 0;
        } else {
            std::fprintf(stderr, "vv_windowdemo: could not save %s\n", out);
        }
        window.Close();
        cScreen::SetPresentWindow(nullptr);
    }
    ShutdownApplication();
    return status;
}
