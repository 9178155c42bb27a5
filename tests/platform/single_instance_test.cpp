/*
 * Exercises the single-instance guard: the hex form of InstanceName, and a claim made twice in one
 * process. The second claim is refused and, through ListenForInstances and the window event loop,
 * shows the first copy's hidden window.
 */
#include "platform/app.h"
#include "platform/single_instance.h"
#include "platform/window_host.h"

#include <gtest/gtest.h>

#include <QWidget>

#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

using namespace platform;

// Window procedure that hands every message to default handling.
LResult PlainProc(WindowId window, uint32_t message, WParam wparam, LParam lparam)
{
    return DefWindowProc(window, message, wparam, lparam);
}

}  // namespace

TEST(SingleInstance, NameIsTheProductIdInHex)
{
    EXPECT_EQ(InstanceName("ZEMBRAK"), "VeskVosk-5a454d4252414b");
    // High bytes come out as two hex digits each, with no sign extension.
    EXPECT_EQ(InstanceName(std::string("\x82\xa0", 2)), "VeskVosk-82a0");
}

// Two claims in one process stand for two copies: the lock is per open file.
TEST(SingleInstance, SecondCopyIsRefusedAndBringsTheFirstForward)
{
    // The process id keeps this lock name apart from other runs of the test.
    std::string id = "vvtest-" + std::to_string(getpid());
    ASSERT_TRUE(ClaimInstance(id));
    WindowClass windowClass;
    windowClass.name = "SingleInstanceTest";
    windowClass.proc = &PlainProc;
    ASSERT_TRUE(RegisterWindowClass(windowClass));
    CreateParams params;
    params.className = "SingleInstanceTest";
    params.style = kWsVisible | kWsCaption;
    params.width = 100;
    params.height = 100;
    WindowId window = CreateWindow(params);
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(ListenForInstances(id, window));
    QWidget* widget = GetWindowWidget(window);
    widget->hide();

    EXPECT_FALSE(ClaimInstance(id));
    // The request arrives through the event loop; a bounded number of rounds, no clock.
    for (int round = 0; round < 1000 && !widget->isVisible(); ++round) {
        ProcessWindowEvents(false);
        usleep(1000);
    }
    EXPECT_TRUE(widget->isVisible());
    StopListening(id);
    DestroyWindow(window);
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::string folder = runtime && runtime[0] == '/' ? runtime : "/tmp";
    // Removes the lock file, looked for in XDG_RUNTIME_DIR when that is an absolute path and in
    // /tmp otherwise.
    unlink((folder + "/" + InstanceName(id) + ".lock").c_str());
}
