#pragma once
// The window of the demo tools: the configured screen size, showing the display screen. Runs off
// screen where there is no display. Main thread only; one at a time.
#include "foundation/window.h"

class cDemoWindow : public cWindowImpl, public cWindow {
public:
    cDemoWindow();
    // Closes the window and stops presenting into it.
    ~cDemoWindow() override;

    // Creates the window with that title and makes it where the display screen is presented.
    bool Open(const char* title);
    // Lets the window system map and expose the window, presents the display screen over
    // whatever it drew, and writes what the window shows to a PNG file (a UTF-8 path). Says
    // which on the console.
    bool PresentAndSave(const char* tool, const char* out);

protected:
    void FillWindowClass(platform::WindowClass& windowClass) override;
    platform::LResult WindowProc(platform::WindowId hwnd, uint32_t message, platform::WParam wparam,
                                 platform::LParam lparam) override;
};
