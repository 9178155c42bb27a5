/*
 * Checks the facts this machine reports about itself: the display name parsed from os-release
 * text, the kernel detail and media-library version strings, that reading media versions leaves
 * the media framework unstarted, and the physical memory figure against the kernel's own.
 */
#include "platform/system/system_facts.h"

#include "fresh_process_test.h"
#include "platform/media/media_init.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using namespace platform;

TEST(SystemFacts, OsReleaseNamePrefersThePrettyName)
{
    // PRETTY_NAME wins; without it NAME and VERSION are joined by a space. Single quotes, escaped
    // quotes and CRLF endings are handled, and text naming nothing gives an empty name.
    const struct {
        const char* text;
        const char* name;
    } cases[] = {
        {"NAME=\"Debian GNU/Linux\"\nVERSION=\"12 (bookworm)\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n",
         "Debian GNU/Linux 12 (bookworm)"},
        {"NAME=Fedora\nVERSION=\"39 (Workstation Edition)\"\n", "Fedora 39 (Workstation Edition)"},
        {"NAME='Arch Linux'\nID=arch\n", "Arch Linux"},
        {"PRETTY_NAME=\"Say \\\"hi\\\"\"\r\nNAME=x\r\n", "Say \"hi\""},
        {"# comment\nID=unknown\n", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseOsReleaseName(c.text), c.name) << c.text;
    }
}

TEST(SystemFacts, ThisMachineDescribesItself)
{
    EXPECT_FALSE(GetOsName().empty());
    const std::string detail = GetKernelDetail();
    // At least 5 bytes: parentheses around text that holds a space.
    ASSERT_GE(detail.size(), 5u);
    EXPECT_EQ(detail.front(), '(');
    EXPECT_EQ(detail.back(), ')');
    EXPECT_NE(detail.find(' '), std::string::npos) << detail;

    const std::string versions = GetMediaStackVersions();
    for (const char* part : {"SDL 2.", " / GStreamer 1.", " / Qt 6."}) {
        EXPECT_NE(versions.find(part), std::string::npos) << versions;
    }
}

std::atomic<bool> gFrameworkStarted{false};

bool NotedStart()
{
    gFrameworkStarted = true;
    return true;
}

using SystemFactsFresh = FreshProcessTest;

// The version page reads the media framework's version without starting it, which may take
// long: in a process of its own, where nothing has started it yet.
TEST_F(SystemFactsFresh, MediaVersionsLeaveTheFrameworkUnstarted)
{
    // Exit code bits: 1 if the hook saw the framework start, 2 if the GStreamer version is
    // missing, so only 0 means both held.
    EXPECT_EXIT(
        {
            platform::SetMediaFrameworkStartForTest(NotedStart);
            const std::string versions = GetMediaStackVersions();
            std::exit((gFrameworkStarted ? 1 : 0) | (versions.find(" / GStreamer 1.") != std::string::npos ? 0 : 2));
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(SystemFacts, PhysicalMemoryMatchesTheKernelsOwnFigure)
{
    std::ifstream meminfo("/proc/meminfo");
    std::string key;
    uint64_t kib = 0;
    // Reads one key per line and skips the rest of that line, up to 4096 bytes, until MemTotal:
    // turns up; its figure is in KiB.
    while (meminfo >> key && key != "MemTotal:") {
        meminfo.ignore(1 << 12, '\n');
    }
    ASSERT_TRUE(meminfo >> kib) << "no MemTotal in /proc/meminfo";
    EXPECT_EQ(GetPhysicalMemoryBytes(), kib * 1024);
}

}  // namespace
