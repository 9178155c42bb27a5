/*
 * Checks the window base through cTestWindow, one object that is both the cWindowImpl handling
 * messages and the cWindow that owns the handle. Each message the object handles is recorded with
 * the window it came for and the handle the object reported at that moment. From these records the
 * tests check when the handle is set and cleared, which messages creation, showing, hiding and
 * closing send and in what order, that one window class is registered per name, and what happens
 * to a window whose object is gone.
 */
#include "foundation/window.h"

#include "platform/windows/app.h"
#include "platform/windows/message_loop.h"

#include "application_end.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using namespace platform;

// A window class of the kind the program derives: one object that is both faces.
class cTestWindow : public cWindowImpl, public cWindow {
public:
    struct cSeen {
        uint32_t message;
        WindowId hwnd;
        WindowId handle;  // what the object reported while handling the message
    };

    // cWindowImpl is the first base, so it is already constructed when cWindow gets a reference to
    // it.
    explicit cTestWindow(const char* className) : cWindowImpl(className), cWindow(static_cast<cWindowImpl&>(*this)) {}

    // Reads the handle through the cWindow face, while cSeen::handle and the tests'
    // cWindowImpl::GetHandle calls read the other face.
    WindowId Hwnd() const { return cWindow::GetHandle().Get(); }

    // Only the size is set, and the tests' first Show afterwards sends show and paint messages, so
    // the window starts hidden.
    bool CreateHidden()
    {
        cCreateInfo info;
        info.width = 32;
        info.height = 24;
        return Create(info);
    }

    std::vector<uint32_t> Messages() const
    {
        std::vector<uint32_t> out;
        for (const cSeen& s : seen) {
            out.push_back(s.message);
        }
        return out;
    }

    std::vector<cSeen> seen;
    int fills = 0;
    LResult createAnswer = 0;
    bool keepOnClose = false;

protected:
    // Counts its calls; the base replaces the name and the procedure set here, as the first test
    // checks.
    void FillWindowClass(WindowClass& windowClass) override
    {
        ++fills;
        windowClass.style = kCsHRedraw | kCsVRedraw;
        windowClass.arrowCursor = true;
        windowClass.name = "NotTheClassName";  // overridden by the base
        windowClass.proc = nullptr;
    }

    // Records every message before answering it. A create answer of -1 refuses creation, and while
    // keepOnClose is set a close returns 7 without the default procedure, so the window survives.
    LResult WindowProc(WindowId hwnd, uint32_t message, WParam wparam, LParam lparam) override
    {
        seen.push_back(cSeen{message, hwnd, cWindowImpl::GetHandle()});
        if (message == kWmCreate) {
            return createAnswer;
        }
        if (message == kWmClose && keepOnClose) {
            return 7;
        }
        return DefWindowProc(hwnd, message, wparam, lparam);
    }
};

TEST(WindowBase, FirstMessageIsCreateWithTheHandleAlreadySet)
{
    cTestWindow window("WindowBaseFirst");
    EXPECT_EQ(window.Hwnd(), 0u);
    ASSERT_TRUE(window.CreateHidden());
    WindowId hwnd = window.Hwnd();
    ASSERT_NE(hwnd, 0u);
    ASSERT_FALSE(window.seen.empty());
    EXPECT_EQ(window.seen[0].message, kWmCreate);
    EXPECT_EQ(window.seen[0].hwnd, hwnd);
    EXPECT_EQ(window.seen[0].handle, hwnd);
    EXPECT_EQ(window.cWindowImpl::GetHandle(), hwnd);
    // The class is registered under the object's name with the base's procedure.
    EXPECT_TRUE(IsWindowClassRegistered("WindowBaseFirst"));
    EXPECT_FALSE(IsWindowClassRegistered("NotTheClassName"));
    EXPECT_EQ(GetWindowProc(hwnd), &cWindowImpl::RouteWndProc);
    window.Close();
}

TEST(WindowBase, FirstObjectOfAClassNameRegistersItAlone)
{
    cTestWindow first("WindowBaseShared");
    cTestWindow second("WindowBaseShared");
    ASSERT_TRUE(first.CreateHidden());
    ASSERT_TRUE(second.CreateHidden());
    // The second object finds the class already registered and never fills it.
    EXPECT_EQ(first.fills, 1);
    EXPECT_EQ(second.fills, 0);
    EXPECT_NE(first.Hwnd(), second.Hwnd());

    // Each window's messages reach its own object.
    first.seen.clear();
    second.seen.clear();
    SendMessage(second.Hwnd(), kWmCommand, 1, 0);
    EXPECT_TRUE(first.seen.empty());
    ASSERT_EQ(second.seen.size(), 1u);
    EXPECT_EQ(second.seen[0].message, kWmCommand);
    first.Close();
    second.Close();
}

TEST(WindowBase, ShowPaintsAHiddenWindowAndLeavesAVisibleOneAlone)
{
    cTestWindow window("WindowBaseShow");
    // Before Create, Show fails and Hide has no window to act on.
    EXPECT_FALSE(window.Show());  // no window yet
    window.Hide();
    ASSERT_TRUE(window.CreateHidden());
    WindowId hwnd = window.Hwnd();

    window.seen.clear();
    EXPECT_TRUE(window.Show());
    EXPECT_TRUE(IsWindowVisible(hwnd));
    std::vector<uint32_t> messages = window.Messages();
    auto shown = std::find(messages.begin(), messages.end(), kWmShowWindow);
    auto painted = std::find(messages.begin(), messages.end(), kWmPaint);
    ASSERT_NE(shown, messages.end());
    ASSERT_NE(painted, messages.end());
    // Showing a hidden window sends the show message before the paint.
    EXPECT_LT(shown, painted);

    window.seen.clear();
    EXPECT_TRUE(window.Show());
    // Showing a window that is already visible sends nothing and still succeeds.
    EXPECT_TRUE(window.seen.empty());

    window.Hide();
    EXPECT_FALSE(IsWindowVisible(hwnd));
    // Hiding sends only the show message, with the handle still set, and a second Hide sends
    // nothing.
    ASSERT_EQ(window.Messages(), std::vector<uint32_t>{kWmShowWindow});
    EXPECT_EQ(window.seen.back().handle, hwnd);
    window.seen.clear();
    window.Hide();
    EXPECT_TRUE(window.seen.empty());
    window.Close();
}

TEST(WindowBase, CloseRunsTheHandlerAndDestroyClearsTheHandleAfterIt)
{
    cTestWindow window("WindowBaseClose");
    ASSERT_TRUE(window.CreateHidden());
    WindowId hwnd = window.Hwnd();

    window.keepOnClose = true;
    window.seen.clear();
    EXPECT_EQ(window.Close(), 7);  // the handler's own result, synchronously
    EXPECT_EQ(window.Messages(), std::vector<uint32_t>{kWmClose});
    EXPECT_EQ(window.Hwnd(), hwnd);

    window.keepOnClose = false;
    window.seen.clear();
    // With the default procedure the close leads on to destroy, in that order, and the handle is
    // cleared only after destroy has been handled.
    EXPECT_EQ(window.Close(), 0);
    ASSERT_EQ(window.Messages(), (std::vector<uint32_t>{kWmClose, kWmDestroy}));
    EXPECT_EQ(window.seen[1].handle, hwnd);  // still set while the destroy handler runs
    EXPECT_EQ(window.Hwnd(), 0u);
    EXPECT_FALSE(IsWindow(hwnd));

    window.seen.clear();
    // Once the window is destroyed, Close answers 0 and Show fails, and no message is sent.
    EXPECT_EQ(window.Close(), 0);
    EXPECT_FALSE(window.Show());
    EXPECT_TRUE(window.seen.empty());
}

TEST(WindowBase, RefusedCreationLeavesNoHandle)
{
    cTestWindow window("WindowBaseRefused");
    window.createAnswer = -1;
    // A create answer of -1 makes creation fail, the window still gets a destroy, and no handle is
    // kept.
    EXPECT_FALSE(window.CreateHidden());
    EXPECT_EQ(window.Hwnd(), 0u);
    EXPECT_EQ(window.Messages(), (std::vector<uint32_t>{kWmCreate, kWmDestroy}));
}

TEST(WindowBase, PostedMessagesReachTheObjectThroughThePump)
{
    cTestWindow window("WindowBasePosted");
    ASSERT_TRUE(window.CreateHidden());
    window.seen.clear();
    ASSERT_TRUE(PostMessage(window.Hwnd(), kWmCommand, 17, 0));
    // A posted message waits in the queue until PeekMessage removes it and DispatchMessage hands
    // it to the object.
    EXPECT_TRUE(window.seen.empty());
    Message message;
    ASSERT_TRUE(PeekMessage(message, true));
    DispatchMessage(message);
    EXPECT_EQ(window.Messages(), std::vector<uint32_t>{kWmCommand});
    window.Close();
}

TEST(WindowBase, WindowThatOutlivesItsObjectFallsBackToTheDefaultProcedure)
{
    WindowId hwnd = 0;
    {
        cTestWindow window("WindowBaseOutlived");
        ASSERT_TRUE(window.CreateHidden());
        hwnd = window.Hwnd();
    }
    // The object ended without Close, yet the window still exists.
    ASSERT_TRUE(IsWindow(hwnd));
    EXPECT_EQ(SendMessage(hwnd, kWmClose, 0, 0), 0);  // the default procedure destroys it
    EXPECT_FALSE(IsWindow(hwnd));
}

}  // namespace
