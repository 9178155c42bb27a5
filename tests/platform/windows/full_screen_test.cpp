#include "platform/windows/full_screen.h"

#include "fresh_process_test.h"
#include "platform/windows/app.h"
#include "platform/windows/window_host.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace platform;

constexpr int32_t kStripHeight = 20;

LResult PlainProc(WindowId window, uint32_t message, WParam wparam, LParam lparam)
{
    return DefWindowProc(window, message, wparam, lparam);
}

WindowId MakeWindow(uint32_t style, const QRect& placement, WindowId parent = 0)
{
    if (!IsWindowClassRegistered("FullScreenTest")) {
        WindowClass windowClass;
        windowClass.name = "FullScreenTest";
        windowClass.proc = &PlainProc;
        RegisterWindowClass(windowClass);
    }
    CreateParams params;
    params.className = "FullScreenTest";
    params.style = style;
    params.x = placement.x();
    params.y = placement.y();
    params.width = placement.width();
    params.height = placement.height();
    params.parent = parent;
    return CreateWindow(params);
}

// A strip laid across the top of its window after another child of the window that covers the
// window's top: it stands over that child, and the pointer there finds the strip.
TEST(FullScreen, StripAcrossItsWindowStandsOverTheWindowsOtherChildren)
{
    const WindowId window = MakeWindow(kWsVisible | kWsCaption, QRect(0, 0, 400, 300));
    ASSERT_NE(window, 0u);
    const WindowId strip = MakeWindow(kWsVisible | kWsChild, QRect(0, 0, 400, kStripHeight), window);
    const WindowId other = MakeWindow(kWsVisible | kWsChild, QRect(0, 0, 400, 100), window);
    ASSERT_NE(strip, 0u);
    ASSERT_NE(other, 0u);
    QWidget* widget = GetWindowWidget(window);
    ASSERT_EQ(widget->childAt(10, 1), GetWindowWidget(other)) << "the other child does not cover the top";
    ASSERT_TRUE(PlaceAcrossScreenTop(strip, kStripHeight));
    EXPECT_EQ(widget->childAt(10, 1), GetWindowWidget(strip));
    EXPECT_EQ(widget->childAt(10, kStripHeight + 1), GetWindowWidget(other));
    DestroyWindow(window);
}

// Two screens side by side: the primary and, right of it, a wider one.
const QRect kPrimary(0, 0, 800, 600);
const QRect kSecond(800, 0, 1280, 720);

std::string ScreenJson(const char* name, const QRect& area)
{
    return std::string("{\"name\": \"") + name + "\", \"x\": " + std::to_string(area.x()) +
           ", \"y\": " + std::to_string(area.y()) + ", \"width\": " + std::to_string(area.width()) +
           ", \"height\": " + std::to_string(area.height()) + "}";
}

std::string Shown(const QRect& area)
{
    return std::to_string(area.x()) + "," + std::to_string(area.y()) + " " + std::to_string(area.width()) + "x" +
           std::to_string(area.height());
}

// Lets the window system's answers to the requests made so far arrive.
void Settle()
{
    for (int round = 0; round < 10; ++round) {
        ProcessWindowEvents(false);
    }
}

// In a process of its own, on Qt's off-screen platform given the two screens (the application
// starts once per process): a game window on the second screen goes full screen there, and its
// strips, one laid inside it and one a window of its own that it owns, span that screen's width.
// Says on standard error what is wrong, and ends with 1 then.
int GoFullScreenOnTheSecondScreen()
{
    const TempFolder folder;
    folder.WriteUtf8("screens.json", "{\"screens\": [" + ScreenJson("primary", kPrimary) + ", " +
                                         ScreenJson("second", kSecond) + "]}");
    setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + folder.Utf8("screens.json")).c_str(), 1);
    EnsureApplication();
    std::vector<std::string> faults;
    auto expect = [&faults](const char* what, const QRect& area, const QRect& expected) {
        if (area != expected) {
            faults.push_back(std::string(what) + " stands at " + Shown(area) + ", not " + Shown(expected));
        }
    };
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.size() != 2 || screens[0]->geometry() != kPrimary || screens[1]->geometry() != kSecond) {
        std::fprintf(stderr, "the platform does not show the two screens\n");
        return 2;
    }
    const WindowId window = MakeWindow(kWsVisible | kWsCaption, QRect(kSecond.x() + 100, 100, 640, 400));
    const WindowId inside = MakeWindow(kWsChild, QRect(0, 0, 640, kStripHeight), window);
    const WindowId own = MakeWindow(kWsPopup, QRect(kSecond.x() + 100, 100, 640, kStripHeight), window);
    Settle();
    QWidget* game = GetWindowWidget(window);
    if (!game || game->screen() != screens[1]) {
        std::fprintf(stderr, "the game window does not stand on the second screen\n");
        return 2;
    }
    if (!PlaceAcrossScreenTop(inside, kStripHeight) || !PlaceAcrossScreenTop(own, kStripHeight) ||
        !EnterWindowFullScreen(window, 640, 400)) {
        faults.push_back("refused");
    }
    Settle();
    expect("the full-screen window", game->geometry(), kSecond);
    expect("the strip inside it", GetWindowWidget(inside)->geometry(), QRect(0, 0, kSecond.width(), kStripHeight));
    expect("the strip of its own", GetWindowWidget(own)->geometry(),
           QRect(kSecond.x(), kSecond.y(), kSecond.width(), kStripHeight));
    DestroyWindow(window);
    ShutdownApplication();
    for (const std::string& fault : faults) {
        std::fprintf(stderr, "%s\n", fault.c_str());
    }
    return faults.empty() ? 0 : 1;
}

using FullScreenFresh = FreshProcessTest;

TEST_F(FullScreenFresh, WindowOnASecondScreenCoversItAndItsStripsSpanIt)
{
    EXPECT_EXIT(std::exit(GoFullScreenOnTheSecondScreen()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
