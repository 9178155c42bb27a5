/*
 * Checks that Shift JIS text set on the clipboard comes back byte for byte, line break included.
 * It also checks that a refused set, whether malformed or null, fails and leaves the earlier text
 * in place.
 */
#include "application_end.h"
#include "platform/system/clipboard.h"

#include <gtest/gtest.h>

#include <string>

TEST(Clipboard, TextComesBackAsTheSameShiftJisBytes)
{
    // "製品情報\r\nCPU: x" in CP932.
    const std::string text = "\x90\xbb\x95\x69\x8f\xee\x95\xf1\r\nCPU: x";
    ASSERT_TRUE(platform::SetClipboardText(text.c_str()));
    std::string back;
    ASSERT_TRUE(platform::GetClipboardText(back));
    EXPECT_EQ(back, text);
}

TEST(Clipboard, TextThatIsNoShiftJisIsRefused)
{
    ASSERT_TRUE(platform::SetClipboardText("kept"));
    EXPECT_FALSE(platform::SetClipboardText("\x81"));  // a lead byte without its trail
    EXPECT_FALSE(platform::SetClipboardText(nullptr));
    std::string back;
    ASSERT_TRUE(platform::GetClipboardText(back));
    EXPECT_EQ(back, "kept");
}
