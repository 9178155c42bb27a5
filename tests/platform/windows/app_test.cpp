#include "platform/windows/app.h"

#include "fresh_process_test.h"
#include "platform/system/quiet_errors.h"

#include <gtest/gtest.h>

#include <QtGlobal>

#include <cstdlib>

namespace {

// Standard error and Qt's message handler are the process's own: the case runs in a process of
// its own, started afresh.
class Application : public FreshProcessTest {};

// Qt's messages are said also while the sound libraries are kept quiet: a lost display's last
// words, which come just before the window system's library ends the program, among them.
TEST_F(Application, QtMessagesAreSaidWhileTheSoundIsKeptQuiet)
{
    EXPECT_EXIT(
        {
            platform::EnsureApplication();
            const platform::QuietErrors quiet;
            qWarning("a warning of Qt's");
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "(^|\n)a warning of Qt's\n$");
}

}  // namespace
