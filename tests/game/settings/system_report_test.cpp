/*
 * Checks the system information text: the scaled sizes from FormatByteSize, and the captioned
 * lines from MakeSystemReport in two blocks separated by a blank line. KnownFacts fills every
 * field of a cSystemReport with a distinct value, so a misplaced fact shows up in the expected
 * text.
 */
#include "game/settings/system_report.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

TEST(SystemReport, ByteSizesShiftBelowTheThresholdAndShowTwoDecimals)
{
    struct Case {
        uint64_t bytes;
        const char* shown;
    };
    // Sizes start in KB and move up one unit while the value shifted right by ten is 1000 or more.
    // 1023999 >> 10 is 999, so it stays in KB and 999.999 rounds to 1000.00 KB. 1024000 >> 10 is
    // 1000, so it becomes 1000 / 1024 = 0.98 MB. UINT64_MAX reaches EB as 2^64 / 2^60 = 16.
    const Case cases[] = {
        {0, "0.00 KB"},
        {1000000, "976.56 KB"},
        {1023999, "1000.00 KB"},
        {1024000, "0.98 MB"},
        {2000000, "1.91 MB"},  // 1953 after the shift
        {uint64_t{1} << 29, "512.00 MB"},
        {uint64_t{16} << 30, "16.00 GB"},  // beyond 32 bits
        {uint64_t{3} << 40, "3.00 TB"},
        {UINT64_MAX, "16.00 EB"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatByteSize(c.bytes), c.shown) << c.bytes;
    }
}

cSystemReport KnownFacts()
{
    cSystemReport facts;
    facts.name = "Vesk! Vosk!";
    facts.vendor = "製作所";
    facts.version = "1.02";
    facts.release = "2024/04/01";
    facts.productVersion = "1.0";
    facts.fileVersion = "1.0.2.3";
    facts.osName = "Debian GNU/Linux 12 (bookworm)";
    facts.osVersion = "(6.1.0-18-amd64 x86_64)";
    facts.mediaVersions = "SDL 2.26.5 / GStreamer 1.22.0 / Qt 6.4.2";
    facts.memory = "15.53 GB";
    facts.videoMemory = "256.00 MB";
    facts.adapter = "i915 8086:46a6";
    facts.cpuVendor = "GenuineIntel (6.154.3)";
    facts.cpuName = "12th Gen Intel(R) Core(TM) i7-1255U";
    return facts;
}

TEST(SystemReport, EveryFactHasItsCaptionedLine)
{
    cSystemReport facts = KnownFacts();
    // The six flags stand for MMX, MMX+, SSE, SSE2, 3DNow and 3DNow!+ in that order, so this set
    // prints MMX SSE SSE2.
    facts.features = {true, false, true, true, false, false};
    // The system line joins productVersion and fileVersion in parentheses, and the DirectX caption
    // carries mediaVersions.
    EXPECT_EQ(MakeSystemReport(facts),
              "製品情報\r\n"
              "製品名　　　: Vesk! Vosk!\r\n"
              "製作元　　　: 製作所\r\n"
              "バージョン　: 1.02\r\n"
              "リリース　　: 2024/04/01\r\n"
              "システム　　: 1.0(1.0.2.3)\r\n"
              "\r\n"
              "システム情報\r\n"
              "OS名　　　　: Debian GNU/Linux 12 (bookworm)\r\n"
              "OSバージョン: (6.1.0-18-amd64 x86_64)\r\n"
              "DirectX 　　: SDL 2.26.5 / GStreamer 1.22.0 / Qt 6.4.2\r\n"
              "メモリ　　　: 15.53 GB\r\n"
              "VRAMの容量　: 256.00 MB\r\n"
              "ビデオボード: i915 8086:46a6\r\n"
              "CPUベンダー : GenuineIntel (6.154.3)\r\n"
              "CPU名　　　 : 12th Gen Intel(R) Core(TM) i7-1255U\r\n"
              "CPUの機能 　: MMX SSE SSE2\r\n");
}

TEST(SystemReport, FeatureLineListsWhatTheProcessorHasInItsOrder)
{
    struct Case {
        std::array<bool, 6> features;
        const char* line;
    };
    const Case cases[] = {
        {{false, false, false, false, false, false}, "CPUの機能 　:\r\n"},
        {{true, true, true, true, true, true}, "CPUの機能 　: MMX MMX+ SSE SSE2 3DNow 3DNow!+\r\n"},
        {{false, true, false, false, true, false}, "CPUの機能 　: MMX+ 3DNow\r\n"},
    };
    for (const Case& c : cases) {
        cSystemReport facts = KnownFacts();
        facts.features = c.features;
        const std::string report = MakeSystemReport(facts);
        // rfind takes the last feature caption, and the substring to the end shows that the
        // feature line closes the report, with no trailing space when it is empty.
        const size_t last = report.rfind("CPUの機能");
        ASSERT_NE(last, std::string::npos);
        EXPECT_EQ(report.substr(last), c.line);
    }
}

TEST(SystemReport, EmptyFactsLeaveTheirCaptions)
{
    const std::string report = MakeSystemReport(cSystemReport());
    EXPECT_NE(report.find("システム　　: ()\r\n"), std::string::npos);
    EXPECT_NE(report.find("ビデオボード: \r\n"), std::string::npos);
    // Seventeen line ends: the product heading and five facts, the blank separator, then the
    // system heading and nine facts.
    EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 17);
}

}  // namespace
