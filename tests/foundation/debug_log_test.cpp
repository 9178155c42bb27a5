/*
 * Checks that DebugLog and DebugTrace, given printf-style formats and arguments, write nothing to
 * stdout or stderr and return 0.
 */
#include "foundation/debug_log.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(DebugLog, SinksStaySilentAndAnswerZero)
{
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    int log = DebugLog("エラー／ファイル：%s (%s)", "a.png", "x");
    int trace = DebugTrace("コマンド：.%s %s", "img", "1 bg.png");
    std::string out = testing::internal::GetCapturedStdout();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(log, 0);
    EXPECT_EQ(trace, 0);
    EXPECT_EQ(out, "");
    EXPECT_EQ(err, "");
}

}  // namespace
