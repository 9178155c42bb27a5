#include "platform/media/joystick.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <csignal>
#include <map>
#include <thread>

namespace {

// What SIGINT and SIGTERM did as the process started: the default, or ignored where the test was
// started in the background by a shell without job control (SIGINT then comes ignored).
std::map<int, void (*)(int)> StartingActions()
{
    std::map<int, void (*)(int)> actions;
    for (int signal : {SIGINT, SIGTERM}) {
        struct sigaction action {};
        sigaction(signal, nullptr, &action);
        actions[signal] = action.sa_handler;
    }
    return actions;
}

const std::map<int, void (*)(int)> kStartingActions = StartingActions();

// Asking for the pad starts SDL's joystick and event parts; the program must still end on
// SIGINT and SIGTERM as any other would: SDL puts no handler of its own on them.
TEST(SdlStart, TerminationSignalsKeepTheirDefaultActions)
{
    // The pad's start runs on a thread of its own, and is not waited for.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    platform::JoystickState state;
    while (!SDL_WasInit(SDL_INIT_JOYSTICK) && std::chrono::steady_clock::now() < deadline) {
        platform::ReadJoystick(state);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(SDL_WasInit(SDL_INIT_JOYSTICK));
    for (const auto& [signal, starting] : kStartingActions) {
        ASSERT_TRUE(starting == SIG_DFL || starting == SIG_IGN) << signal;
        struct sigaction action {};
        ASSERT_EQ(sigaction(signal, nullptr, &action), 0);
        EXPECT_EQ(action.sa_handler, starting) << signal;
    }
}

}  // namespace
