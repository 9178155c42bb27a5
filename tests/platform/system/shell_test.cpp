/*
 * Checks how OpenDocument turns paths and addresses into URLs and reports the desktop's answer,
 * without opening anything. SetUp installs Record as the open-document hook, so every URL the code
 * would hand to the desktop lands in opened and gets back whatever answer holds. TearDown removes
 * the hook so later tests reach no real desktop. The last test adds a window to check that a
 * failure after starting is posted to its queue.
 */
#include "platform/system/shell.h"
#include "platform/files/file_system.h"
#include "platform/windows/message_loop.h"
#include "platform/windows/window_host.h"
#include "address_bytes.h"
#include "shift_jis_names.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Shared by Record and the tests, and reset in SetUp before the hook is installed so no earlier
// test's URLs or answer carry over.
std::vector<std::string> opened;
platform::DesktopAnswer answer = platform::DesktopAnswer::kOpened;

platform::DesktopAnswer Record(const std::string& url)
{
    opened.push_back(url);
    return answer;
}

class Shell : public ::testing::Test {
protected:
    void SetUp() override
    {
        opened.clear();
        answer = platform::DesktopAnswer::kOpened;
        platform::SetOpenDocumentHook(&Record);
    }
    void TearDown() override { platform::SetOpenDocumentHook(nullptr); }
};

TEST_F(Shell, RelativePathsOpenFromTheCurrentFolder)
{
    ASSERT_TRUE(platform::OpenDocument("version.txt"));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "file://" + (std::filesystem::current_path() / "version.txt").string());
}

TEST_F(Shell, AbsolutePathsAndAddressesOpenAsGiven)
{
    ASSERT_TRUE(platform::OpenDocument("\\tmp\\Help\\index.htm"));
    ASSERT_TRUE(platform::OpenDocument("https://example.com/page"));
    // An empty path is refused before the hook is reached, which is why only two URLs are
    // recorded.
    EXPECT_FALSE(platform::OpenDocument(""));
    ASSERT_EQ(opened.size(), 2u);
    // Backslashes become slashes, and the leading one supplies the third slash after file:.
    EXPECT_EQ(opened[0], "file:///tmp/Help/index.htm");
    EXPECT_EQ(opened[1], "https://example.com/page");
}

// A game folder named in Shift-JIS bytes, whatever their trail bytes: the URL names the bytes
// themselves, which the desktop's programs open as they are.
TEST_F(Shell, PathsThatAreNotUtf8OpenAsTheirBytes)
{
    for (const ShiftJisName& name : kShiftJisNames) {
        opened.clear();
        std::string path;
        const std::string native = std::string("/tmp/") + name.bytes + "/Help/index.htm";
        // ToEnginePath gives the engine's form of the native path; OpenDocument must turn it back
        // into the very same bytes, compared once the URL's escapes are undone.
        ASSERT_TRUE(platform::ToEnginePath(native, path));
        ASSERT_TRUE(platform::OpenDocument(path.c_str()));
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(Unescaped(opened[0]), "file://" + native) << name.label;
    }
}

platform::LResult PlainProc(platform::WindowId window, uint32_t message, platform::WParam wparam,
                            platform::LParam lparam)
{
    return platform::DefWindowProc(window, message, wparam, lparam);
}

// An opener that starts but fails is told through the window's queue, as the message and wparam
// the caller chose; an opener that works, or none at all, posts nothing.
TEST_F(Shell, OpenerThatFailsLaterIsToldThroughTheWindowsQueue)
{
    platform::WindowClass windowClass;
    windowClass.name = "ShellTest";
    windowClass.proc = &PlainProc;
    // The class may already be registered by an earlier run of this test in the same process.
    ASSERT_TRUE(platform::IsWindowClassRegistered(windowClass.name) || platform::RegisterWindowClass(windowClass));
    platform::CreateParams params;
    params.className = windowClass.name;
    params.width = 10;
    params.height = 10;
    const platform::WindowId window = platform::CreateWindow(params);
    ASSERT_NE(window, 0u);
    constexpr uint32_t kFailed = platform::kWmApp + 3;
    struct Case {
        platform::DesktopAnswer answer;
        bool result;
        bool posted;
    };
    const Case cases[] = {
        {platform::DesktopAnswer::kOpened, true, false},
        {platform::DesktopAnswer::kNoProgram, false, false},
        {platform::DesktopAnswer::kOpenerFailed, true, true},
    };
    for (const Case& c : cases) {
        answer = c.answer;
        // kNoProgram makes the call itself fail; kOpenerFailed still returns true, since the
        // opener started, and its failure arrives as kFailed with wparam 7.
        EXPECT_EQ(platform::OpenDocument("https://example.com/", {window, kFailed, 7}), c.result);
        platform::Message message;
        bool posted = false;
        // Drains the whole queue, so each case sees only its own post.
        while (platform::PeekMessage(message, true)) {
            if (message.message == kFailed) {
                posted = true;
                EXPECT_EQ(message.window, window);
                EXPECT_EQ(message.wparam, 7u);
                EXPECT_EQ(message.lparam, 0);
            }
        }
        EXPECT_EQ(posted, c.posted) << static_cast<int>(c.answer);
    }
    // Nobody to tell: nothing is posted.
    answer = platform::DesktopAnswer::kOpenerFailed;
    EXPECT_TRUE(platform::OpenDocument("https://example.com/"));
    platform::Message message;
    EXPECT_FALSE(platform::PeekMessage(message, false));
    platform::DestroyWindow(window);
}

}  // namespace
