#include "platform/media/joystick.h"

#include <gtest/gtest.h>

#include <csignal>
#include <map>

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
    platform::JoystickState state;
    platform::ReadJoystick(state);
    for (const auto& [signal, starting] : kStartingActions) {
        ASSERT_TRUE(starting == SIG_DFL || starting == SIG_IGN) << signal;
        struct sigaction action {};
        ASSERT_EQ(sigaction(signal, nullptr, &action), 0);
        EXPECT_EQ(action.sa_handler, starting) << signal;
    }
}

}  // namespace
