#include "platform/media/joystick.h"

#include <gtest/gtest.h>

#include <csignal>

namespace {

// Asking for the pad starts SDL's joystick and event parts; the program must still end on
// SIGINT and SIGTERM as any other would.
TEST(SdlStart, TerminationSignalsKeepTheirDefaultActions)
{
    platform::JoystickState state;
    platform::ReadJoystick(state);
    for (int signal : {SIGINT, SIGTERM}) {
        struct sigaction action {};
        ASSERT_EQ(sigaction(signal, nullptr, &action), 0);
        EXPECT_EQ(action.sa_handler, SIG_DFL) << signal;
    }
}

}  // namespace
