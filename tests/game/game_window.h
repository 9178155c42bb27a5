#pragma once
// The test program that makes the window also ends the application after its last test.
#include "application_end.h"
#include "game/program/main_menu.h"
#include "game/program/main_window.h"
#include "platform/windows/message.h"
#include "platform/windows/window_host.h"

#include <gtest/gtest.h>

// The main window of the test process, created with its menu bar on first use.
inline platform::WindowId GameWindow()
{
    cMainWindow* window = cMainWindow::Instance();
    if (window->GetHandle().Get() == 0) {
        EXPECT_TRUE(window->Create());
        cMainMenu::Attach(false);
    }
    return window->GetHandle().Get();
}

// Gives the window system's focus back to the main window, when there is one, as the window
// system does when a dialog over it closes; the offscreen platform leaves the focus with no
// window instead, and the game then takes no advance from the keys or the mouse.
inline void RefocusGameWindow()
{
    const platform::WindowId window = cMainWindow::Instance()->GetHandle().Get();
    if (window != 0 && platform::IsWindowVisible(window)) {
        // Shown anew, a window takes the focus.
        platform::ShowWindow(window, platform::kSwHide);
        platform::ShowWindow(window, platform::kSwShowNormal);
    }
}
