/*
 * Checks cSystemInfo against the platform queries it draws on, so every expected value comes from
 * the machine running the test.
 */
#include "foundation/system_info.h"

#include "platform/system/display_adapters.h"
#include "platform/system/system_facts.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(SystemInfo, TextsAreFilledOnceFromThisMachine)
{
    const char* name = cSystemInfo::GetOSName();
    EXPECT_STRNE(name, "");
    EXPECT_EQ(std::string(name), platform::GetOsName());
    // Comparing pointers, not text, checks that the same buffer comes back on each call.
    EXPECT_EQ(cSystemInfo::GetOSName(), name) << "filled once, the same text every time";

    const std::string detail = cSystemInfo::GetOSVersion();
    ASSERT_FALSE(detail.empty());
    EXPECT_EQ(detail.front(), '(');

    const std::string versions = cSystemInfo::GetDirectXVersion();
    // rfind starting at position 0 tests that the text begins with "SDL ".
    EXPECT_EQ(versions.rfind("SDL ", 0), 0u) << "the stack's versions stand alone: " << versions;
    EXPECT_NE(versions.find("GStreamer"), std::string::npos) << versions;
}

TEST(SystemInfo, DisplayAdapterIsTheFirstCardOrTheWindowSystem)
{
    const std::vector<platform::DisplayAdapter> cards = platform::ListDisplayAdapters();
    std::string expected;
    // Expected text: driver then device of the first card, with a space only when both are
    // non-empty, or the window system name when no card is listed.
    if (cards.empty()) {
        expected = platform::GetWindowSystemName();
    } else {
        expected = cards[0].driver;
        if (!cards[0].device.empty()) {
            expected += (expected.empty() ? "" : " ") + cards[0].device;
        }
    }
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(cSystemInfo::GetDisplayAdapter(), expected);
}

TEST(SystemInfo, MemoryFiguresAreWholeByteCounts)
{
    const uint64_t physical = cSystemInfo::GetPhysicalMemory();
    EXPECT_EQ(physical, platform::GetPhysicalMemoryBytes());
    EXPECT_GE(physical, 1ull << 28) << "no machine that runs this has less than 256 MiB";

    // Expected video memory is the first non-zero videoMemory among the cards, or 0 if none, plus
    // the desktop byte count.
    uint64_t driverBytes = 0;
    for (const platform::DisplayAdapter& card : platform::ListDisplayAdapters()) {
        if (card.videoMemory != 0) {
            driverBytes = card.videoMemory;
            break;
        }
    }
    const uint64_t desktop = platform::GetDesktopBytes();
    EXPECT_GT(desktop, 0u);
    EXPECT_EQ(cSystemInfo::GetVideoMemory(), driverBytes + desktop);
}

}  // namespace
