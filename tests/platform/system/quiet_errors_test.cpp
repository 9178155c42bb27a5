#include "platform/system/quiet_errors.h"

#include "fresh_process_test.h"
#include "platform/system/event.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string_view>
#include <thread>

namespace {

void Write(std::string_view text)
{
    (void)!write(STDERR_FILENO, text.data(), text.size());
}

// Standard error is a process's own, and the first quiet registers the putting back for the
// exit processing: each case runs in a process of its own, started afresh.
class QuietErrorsTest : public FreshProcessTest {};

// A question asked on a thread of its own holds the quiet for as long as it runs, which may be
// longer than its asker's: what it writes then goes nowhere, and standard error comes back only
// when the last holder goes. The program's own lines are said all along.
TEST_F(QuietErrorsTest, QuietLastsUntilItsLastHolderGoes)
{
    EXPECT_EXIT(
        {
            platform::Event asked(true, false);
            platform::Event answered(true, false);
            platform::Event late(true, false);
            std::thread question;
            {
                const platform::QuietErrors asker;
                question = std::thread([&] {
                    const platform::QuietErrors held;
                    asked.Set();
                    late.Wait(60000);
                    Write("a late complaint\n");
                    answered.Set();
                });
                asked.Wait(60000);
                Write("a complaint\n");
            }
            platform::WriteStandardError("the program's line\n");
            late.Set();
            answered.Wait(60000);
            question.join();
            Write("after the quiet\n");
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "^the program's line\nafter the quiet\n$");
}

// A program that ends through exit() while something holds the quiet (a display lost during a
// quiet wait ends it so, from inside the wait) has its standard error back for what the exit
// processing says.
TEST_F(QuietErrorsTest, ExitProcessingHasStandardErrorBack)
{
    EXPECT_EXIT(
        {
            std::atexit([] { Write("said at the end\n"); });
            static auto* const holder = new platform::QuietErrors;
            (void)holder;
            Write("a complaint\n");
            std::exit(3);
        },
        ::testing::ExitedWithCode(3), "^said at the end\n$");
}

}  // namespace
