#pragma once
// The test program that makes the window also ends the application after its last test.
#include "application_end.h"
#include "game/program/main_menu.h"
#include "game/program/main_window.h"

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
