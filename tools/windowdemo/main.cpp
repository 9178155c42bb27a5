// vv_windowdemo [OUT.png]: opens a window of the configured screen size, presents the display
// screen half-way through a cross-fade from colour bars to a gradient, and writes what the window
// system shows of the window to OUT.png (default "windowdemo.png"). Runs off screen where there
// is no display.
#include "graphics/screen.h"
#include "platform/windows/app.h"
#include "tools/demowindow/demo_window.h"

#include <cstdio>

namespace {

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
    platform::StartApplication(argc, argv);
    int status = 1;
    {
        cDemoWindow window;
        if (!window.Open("Vesk! Vosk! window demo")) {
            std::fprintf(stderr, "vv_windowdemo: no window\n");
            return 1;
        }
        cScreen& work = cScreen::WorkInstance();
        cScreen& back = cScreen::BackInstance();
        ColourBars(work);
        Gradient(back);
        cScreen::Instance().CrossFade(work, back, 128);
        status = window.PresentAndSave("vv_windowdemo", out) ? 0 : 1;
    }
    platform::ShutdownApplication();
    return status;
}
