/*
 * Tests the display singleton cDirectDraw in two ways: ChooseDepth as a pure choice over a list of
 * display modes, and a full-screen round trip on a real window. In the round trip, entering full
 * screen must pick the depth ChooseDepth picks from ListDisplayModes for the configured screen
 * size and keep the client area at that size. Leaving twice must be harmless, and a destroyed
 * window must not go full screen.
 */
#include "foundation/direct_draw.h"

#include "foundation/system.h"
#include "platform/windows/app.h"
#include "platform/windows/full_screen.h"
#include "platform/windows/window_host.h"

#include "application_end.h"

#include <gtest/gtest.h>

namespace {

using namespace platform;

TEST(DirectDraw, DepthPrefers24Then32Then16AmongModesOfTheSize)
{
    // Each row gives the modes on offer, the depth in use before, and the depth expected at 800 x
    // 600. A mode of that size at 24 bits beats 32, and 32 beats 16. When no 800 x 600 mode has
    // 16, 24 or 32 bits, the previous depth stays.
    const struct {
        const char* name;
        std::vector<DisplayMode> modes;
        int32_t previous;
        int32_t expected;
    } cases[] = {
        {"24 and 32", {{800, 600, 32}, {800, 600, 24}, {800, 600, 16}}, 16, 24},
        {"32 and 16", {{800, 600, 16}, {800, 600, 32}}, 24, 32},
        {"16 alone", {{800, 600, 16}}, 24, 16},
        {"other sizes only", {{1024, 768, 24}, {800, 601, 24}, {801, 600, 32}}, 32, 32},
        {"no mode", {}, 24, 24},
        {"8 bits do not count", {{800, 600, 8}}, 16, 16},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cDirectDraw::ChooseDepth(c.modes, 800, 600, c.previous), c.expected) << c.name;
    }
}

// Passes every message to the default handler, so the test window has no behaviour of its own.
LResult PlainProc(WindowId window, uint32_t message, WParam wparam, LParam lparam)
{
    return DefWindowProc(window, message, wparam, lparam);
}

TEST(DirectDraw, FullScreenShowsTheConfiguredFrameSizeAndLeaves)
{
    WindowClass windowClass;
    windowClass.name = "DirectDrawTestWindow";
    windowClass.proc = PlainProc;
    RegisterWindowClass(windowClass);
    CreateParams params;
    params.className = windowClass.name;
    params.style = kWsVisible;
    params.width = 320;
    params.height = 240;
    WindowId window = CreateWindow(params);
    ASSERT_NE(window, 0u);

    cDirectDraw& display = cDirectDraw::Instance();
    const int32_t width = cSystem::Instance().GetScreenSizeW();
    const int32_t height = cSystem::Instance().GetScreenSizeH();
    const int32_t depthBefore = display.GetDisplayDepth();
    ASSERT_TRUE(display.EnterFullScreen(window));
    EXPECT_TRUE(display.IsFullScreen());
    EXPECT_TRUE(IsWindowFullScreen(window));
    EXPECT_EQ(display.GetDisplayDepth(), cDirectDraw::ChooseDepth(ListDisplayModes(), width, height, depthBefore));
    int32_t clientWidth = 0;
    int32_t clientHeight = 0;
    ASSERT_TRUE(GetClientSize(window, clientWidth, clientHeight));
    EXPECT_EQ(clientWidth, width) << "the game's frame keeps its size, scaled on the screen";
    EXPECT_EQ(clientHeight, height);

    display.LeaveFullScreen(window);
    EXPECT_FALSE(display.IsFullScreen());
    display.LeaveFullScreen(window);  // a second leave is harmless
    EXPECT_FALSE(display.IsFullScreen());

    DestroyWindow(window);
    EXPECT_FALSE(display.EnterFullScreen(window)) << "a dead window cannot go full screen";
    EXPECT_FALSE(display.IsFullScreen());
}

}  // namespace
