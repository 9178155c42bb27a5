/*
 * Tests the version page. It checks labels filled from the loaded configuration, the test
 * program's own version, system info and CPU queries. It checks a copy button that puts a report
 * of the labels on the clipboard. It checks a show button that writes version.txt into the current
 * folder and asks the desktop to open it. The VersionPage fixture loads an [Info] section, sends
 * document opening to RecordOpen, which logs the URLs into opened, and moves the current folder
 * into a temporary one for each test. TearDown undoes these steps in reverse order.
 */
#include "game/settings/option_page_version.h"

#include "foundation/cpu.h"
#include "foundation/system_info.h"
#include "platform/system/clipboard.h"
#include "platform/system/shell.h"
#include "settings_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace settings_fixture;

std::vector<std::string> opened;

// Answers kOpened, so the page always sees the open succeed.
platform::DesktopAnswer RecordOpen(const std::string& url)
{
    opened.push_back(url);
    return platform::DesktopAnswer::kOpened;
}

// The page with its product facts from the configuration, run in a folder of its own, whose
// documents are opened by the test instead of the desktop.
class VersionPage : public SettingsDialogTest {
protected:
    void SetUp() override
    {
        SettingsDialogTest::SetUp();
        TestGame::Get().LoadConfig(
            "[Info]\nName=ヴェスク！ヴォスク！\nVendor=製作所\nVersion=1.02\nRelease=2024/04/01\n");
        opened.clear();
        platform::SetOpenDocumentHook(&RecordOpen);
        // The old folder is saved before switching so that TearDown can return to it before the
        // TempFolder member is destroyed.
        previous = std::filesystem::current_path();
        std::filesystem::current_path(here.Utf8());
    }
    void TearDown() override
    {
        std::filesystem::current_path(previous);
        platform::SetOpenDocumentHook(nullptr);
        SettingsDialogTest::TearDown();
    }

    TempFolder here;
    std::filesystem::path previous;
};

TEST_F(VersionPage, LabelsShowTheProductTheProgramAndTheSystem)
{
    OnPage(kVersionPage, false, [&](platform::DialogId page) {
        struct Label {
            int32_t id;
            std::string text;
        };
        const Label labels[] = {
            {4001, "ヴェスク！ヴォスク！"},
            {4002, "製作所"},
            {4003, "1.02"},
            {4004, "2024/04/01"},
            {4005, "1.0"},  // the test program's own version block
            {4006, "1.0.2.3"},
            {4011, cSystemInfo::GetOSName()},
            {4012, cSystemInfo::GetOSVersion()},
            {4013, cSystemInfo::GetDirectXVersion()},
            {4014, FormatByteSize(cSystemInfo::GetPhysicalMemory())},
            {4015, FormatByteSize(cSystemInfo::GetVideoMemory())},
            {4016, cSystemInfo::GetDisplayAdapter()},
            {4017, std::string(cCPU::GetVendor()) + " (" + cCPU::GetVersion() + ")"},
            {4018, cCPU::GetName()},
        };
        for (const Label& label : labels) {
            EXPECT_EQ(Text(page, label.id), label.text) << label.id;
        }
        // The boxes from 4021 to 4026 follow this order, each enabled exactly when the CPU reports
        // its feature.
        const bool features[] = {cCPU::HasMMX(), cCPU::HasMMXExt(), cCPU::HasSSE(),
                                 cCPU::HasSSE2(), cCPU::Has3DNow(), cCPU::Has3DNowExt()};
        for (int32_t i = 0; i < 6; ++i) {
            EXPECT_EQ(platform::IsDialogItemEnabled(page, 4021 + i), features[i]) << 4021 + i;
        }
        EXPECT_TRUE(cCPU::HasSSE2());  // every x86-64 processor: the greyed state is not all there is
    });
}

TEST_F(VersionPage, CopyPutsTheReportOfTheLabelsOnTheClipboard)
{
    std::string expected;
    OnPage(kVersionPage, false, [&](platform::DialogId page) {
        // The report reads the labels as they stand now.
        platform::SetDialogItemText(page, 4016, "Adapter as shown");
        ASSERT_TRUE(platform::ClickDialogItem(page, cOptionPageVersion::kCopyButton));
        // A second cOptionPageVersion on the same window reads the same labels, giving the report
        // the button should have copied.
        expected = MakeSystemReport(cOptionPageVersion(page).ReadReport());
        EXPECT_FALSE(platform::IsPageChanged(page));
    });
    std::string clipboard;
    ASSERT_TRUE(platform::GetClipboardText(clipboard));
    EXPECT_EQ(clipboard, expected);
    // rfind with position 0 equal to 0 means the clipboard text starts with this heading and
    // product line.
    EXPECT_EQ(clipboard.rfind("製品情報\r\n製品名　　　: ヴェスク！ヴォスク！\r\n", 0), 0u) << clipboard;
    EXPECT_NE(clipboard.find("ビデオボード: Adapter as shown\r\n"), std::string::npos);
    EXPECT_TRUE(opened.empty());
}

TEST_F(VersionPage, ShowWritesVersionTextAndOpensItEachTime)
{
    std::string expected;
    OnPage(kVersionPage, false, [&](platform::DialogId page) {
        expected = MakeSystemReport(cOptionPageVersion(page).ReadReport());
        ASSERT_TRUE(platform::ClickDialogItem(page, cOptionPageVersion::kShowButton));
        // Overwrites the first report between clicks; the second click must write the full report
        // again and open the file again.
        here.WriteUtf8("version.txt", "stale");
        ASSERT_TRUE(platform::ClickDialogItem(page, cOptionPageVersion::kShowButton));
    });
    EXPECT_EQ(here.ReadUtf8("version.txt"), expected);
    EXPECT_EQ(CountEntries(here.Utf8()), 1);  // no temporary file left
    const std::string url = "file://" + here.Utf8("version.txt");
    EXPECT_EQ(opened, (std::vector<std::string>{url, url}));
}

TEST_F(VersionPage, ReportThatCannotBeWrittenIsNotOpenedAndKeepsTheOldFile)
{
    here.WriteUtf8("version.txt", "old report");
    OnPage(kVersionPage, false, [](platform::DialogId page) {
        FileSizeLimit full(16);  // the report is longer: its write fails as on a full disk
        ASSERT_TRUE(platform::ClickDialogItem(page, cOptionPageVersion::kShowButton));
    });
    EXPECT_TRUE(opened.empty());
    // The failed write leaves the earlier file untouched, and no new file is left beside it.
    EXPECT_EQ(here.ReadUtf8("version.txt"), "old report");
    EXPECT_EQ(CountEntries(here.Utf8()), 1);
}

}  // namespace
