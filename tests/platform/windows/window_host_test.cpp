/*
 * Checks the window host, which carries window-procedure style windows on Qt widgets. Most tests
 * make windows of one recording class, whose procedure logs each call along with whether the
 * window was alive. The tests then send Qt events to the widgets, or call the message functions,
 * and compare the log and the queue with the messages expected. The fixture drains the queue and
 * clears the log before each test, so an earlier test's windows add nothing. Painting tests write
 * pixels, present them, and read them back both from the presented frame and from a grab of the
 * widget.
 */
#include "platform/windows/app.h"
#include "platform/windows/message_loop.h"
#include "platform/windows/pointer.h"
#include "platform/windows/virtual_keys.h"
#include "platform/windows/window_host.h"

#include "application_end.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QWheelEvent>
#include <QWidget>

#include <string>
#include <algorithm>
#include <vector>

namespace {

using namespace platform;

// One record per call of RecordingProc, kept in the order of the calls.
struct Seen {
    WindowId window;
    uint32_t message;
    WParam wparam;
    LParam lparam;
    bool alive;  // IsWindow while the procedure ran
};

// Shared log of every call to RecordingProc. Tests clear it just before the step they check, so
// indices such as seen[0] count from the last clear.
std::vector<Seen> seen;
// Answer to kWmCreate; -1 makes CreateWindow fail and return 0. SetUp resets it to 0 for each
// test.
LResult createAnswer = 0;
void (*paintHandler)(WindowId) = nullptr;  // draws on kWmPaint when set

// Logs on entry, so even a refused creation and the destruction that follows are recorded.
// Creation is answered with createAnswer rather than the default. When paintHandler is set,
// kWmPaint returns 0 without the default handling, so no erase is sent.
LResult RecordingProc(WindowId window, uint32_t message, WParam wparam, LParam lparam)
{
    seen.push_back(Seen{window, message, wparam, lparam, IsWindow(window)});
    if (message == kWmCreate) {
        return createAnswer;
    }
    if (message == kWmPaint && paintHandler) {
        paintHandler(window);
        return 0;
    }
    return DefWindowProc(window, message, wparam, lparam);
}

// Messages of one window in arrival order, leaving out those of its children and of other windows.
std::vector<uint32_t> MessagesOf(WindowId window)
{
    std::vector<uint32_t> out;
    for (const Seen& s : seen) {
        if (s.window == window) {
            out.push_back(s.message);
        }
    }
    return out;
}

bool Contains(const std::vector<uint32_t>& messages, uint32_t message)
{
    return std::find(messages.begin(), messages.end(), message) != messages.end();
}

// The class is registered only on the first call, since the static's initializer runs once per
// process; later calls just return the name.
const char* TestClass()
{
    static const char* name = [] {
        WindowClass windowClass;
        windowClass.name = "HostTestWindow";
        windowClass.proc = RecordingProc;
        windowClass.hasBackground = true;
        windowClass.background = 0x00102030;  // red 0x10, green 0x20, blue 0x30
        EXPECT_TRUE(RegisterWindowClass(windowClass));
        return "HostTestWindow";
    }();
    return name;
}

// The 64 by 48 default is the client size that several tests check against.
WindowId MakeWindow(uint32_t style, int32_t width = 64, int32_t height = 48, WindowId parent = 0)
{
    CreateParams params;
    params.className = TestClass();
    params.style = style;
    params.width = width;
    params.height = height;
    params.parent = parent;
    return CreateWindow(params);
}

// Finds the widget by its object name window-<id>; returns nullptr when no widget has that name.
QWidget* WidgetOf(WindowId window)
{
    QString name = QStringLiteral("window-%1").arg(window);
    for (QWidget* widget : QApplication::allWidgets()) {
        if (widget->objectName() == name) {
            return widget;
        }
    }
    return nullptr;
}

// Removes and dispatches until the queue is empty, so handlers run and their messages reach seen.
void DrainQueue()
{
    Message message;
    while (PeekMessage(message, true)) {
        DispatchMessage(message);
    }
}

class WindowHost : public ::testing::Test {
protected:
    // Drains before clearing, so messages dispatched from leftovers are dropped with the log
    // rather than kept.
    void SetUp() override
    {
        DrainQueue();
        seen.clear();
        createAnswer = 0;
    }
};

TEST_F(WindowHost, CreationSendsCreateFirstWithALiveWindow)
{
    WindowId window = MakeWindow(kWsVisible | kWsCaption);
    ASSERT_NE(window, 0u);
    EXPECT_TRUE(IsWindow(window));
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen[0].message, kWmCreate);
    EXPECT_EQ(seen[0].window, window);
    EXPECT_TRUE(seen[0].alive);
    // The visible style shows the window before CreateWindow returns.
    EXPECT_TRUE(Contains(MessagesOf(window), kWmShowWindow));
    EXPECT_TRUE(IsWindowVisible(window));
    // The requested size is the client area's, even with a caption.
    int32_t width = 0, height = 0;
    ASSERT_TRUE(GetClientSize(window, width, height));
    EXPECT_EQ(width, 64);
    EXPECT_EQ(height, 48);
    DestroyWindow(window);
}

TEST_F(WindowHost, TitlesAreShiftJisBytes)
{
    CreateParams params;
    params.className = TestClass();
    params.title = "\x83\x65\x83\x58\x83\x67";  // "テスト"
    WindowId window = CreateWindow(params);
    ASSERT_NE(window, 0u);
    QWidget* widget = WidgetOf(window);
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->windowTitle(), QString::fromUtf8("テスト"));

    // A valid title replaces the current one; a rejected title below leaves this one in place.
    EXPECT_TRUE(SetWindowText(window, "Vesk! Vosk! \x81\x75\x91\xe6\x88\xea\x8f\xcd\x81\x76"));
    EXPECT_EQ(widget->windowTitle(), QString::fromUtf8("Vesk! Vosk! 「第一章」"));
    EXPECT_FALSE(SetWindowText(window, "\x83"));  // a lead byte without its trail
    EXPECT_EQ(widget->windowTitle(), QString::fromUtf8("Vesk! Vosk! 「第一章」"));
    DestroyWindow(window);
}

TEST_F(WindowHost, CreationFailsForUnknownClassesOrphanChildrenAndARefusingProcedure)
{
    CreateParams unknown;
    unknown.className = "NoSuchClass";
    EXPECT_EQ(CreateWindow(unknown), 0u);
    EXPECT_EQ(MakeWindow(kWsChild), 0u);      // a child needs a parent
    EXPECT_EQ(MakeWindow(0, 8, 8, 999999), 0u);  // a parent that does not exist

    // With a refusing procedure the log holds exactly create then destroy, and the id the
    // procedure briefly saw is dead afterwards.
    createAnswer = -1;
    EXPECT_EQ(MakeWindow(kWsVisible), 0u);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].message, kWmCreate);
    EXPECT_EQ(seen[1].message, kWmDestroy);  // the refused window is destroyed
    EXPECT_FALSE(IsWindow(seen[0].window));
}

TEST_F(WindowHost, PopUpWithCaptionIsAFixedTitledWindowAndWithoutOneBare)
{
    // A caption makes a titled window with a close button and a fixed size (minimum equals
    // maximum); a bare pop-up is frameless and can change size.
    WindowId titled = MakeWindow(kWsPopup | kWsCaption | kWsSysMenu);
    WindowId bare = MakeWindow(kWsPopup);
    QWidget* titledWidget = WidgetOf(titled);
    QWidget* bareWidget = WidgetOf(bare);
    ASSERT_TRUE(titledWidget && bareWidget);
    EXPECT_FALSE(titledWidget->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(titledWidget->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(titledWidget->minimumSize(), titledWidget->maximumSize());
    EXPECT_TRUE(bareWidget->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_NE(bareWidget->minimumSize(), bareWidget->maximumSize());
    DestroyWindow(titled);
    DestroyWindow(bare);
}

TEST_F(WindowHost, DefaultProcedureTurnsCloseIntoDestroyAndDropsTheQueue)
{
    WindowId window = MakeWindow(kWsVisible);
    WindowId child = MakeWindow(kWsChild | kWsVisible, 8, 8, window);
    ASSERT_NE(child, 0u);
    // Posted before the close so the test can show that destruction drops it. Clearing afterwards
    // makes the close seen[0].
    ASSERT_TRUE(PostMessage(window, kWmCommand, 5, 0));
    seen.clear();

    // SendMessage returns the procedure's answer, here 0 from the default close handling, which
    // destroys the window and then its child.
    EXPECT_EQ(SendMessage(window, kWmClose, 0, 0), 0);
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen[0].message, kWmClose);
    EXPECT_EQ(seen[1].message, kWmDestroy);
    EXPECT_EQ(seen[1].window, window);
    EXPECT_TRUE(seen[1].alive);  // the handler still sees its window
    EXPECT_EQ(seen[2].message, kWmDestroy);
    EXPECT_EQ(seen[2].window, child);  // children go after their parent
    EXPECT_FALSE(IsWindow(window));
    EXPECT_FALSE(IsWindow(child));

    // The command posted before the destruction never arrives; a dead window answers nothing.
    Message message;
    // Peeking without removal finds nothing: the posted command went with the window.
    EXPECT_FALSE(PeekMessage(message, false));
    seen.clear();
    // A dead window reaches no procedure: send, destroy and post all fail or return 0, and the log
    // stays empty.
    EXPECT_EQ(SendMessage(window, kWmClose, 0, 0), 0);
    EXPECT_FALSE(DestroyWindow(window));
    EXPECT_FALSE(PostMessage(window, kWmCommand, 1, 0));
    EXPECT_TRUE(seen.empty());
}

TEST_F(WindowHost, QtCloseIsRefusedAndArrivesAsACloseMessage)
{
    WindowId window = MakeWindow(kWsVisible | kWsCaption | kWsSysMenu);
    QWidget* widget = WidgetOf(window);
    ASSERT_NE(widget, nullptr);
    seen.clear();

    EXPECT_FALSE(widget->close());  // what the title bar's close button does
    EXPECT_TRUE(widget->isVisible());
    EXPECT_TRUE(IsWindow(window));
    EXPECT_TRUE(seen.empty());  // queued, not sent

    Message message;
    // GetMessage takes the queued close; dispatching it goes through the default procedure, which
    // destroys the window.
    ASSERT_TRUE(GetMessage(message));
    EXPECT_EQ(message.window, window);
    EXPECT_EQ(message.message, kWmClose);
    DispatchMessage(message);
    EXPECT_FALSE(IsWindow(window));
}

// Alt+F4, which a desktop may leave to the program, closes the top-level window through the
// default procedure as its caption's close button does: a system command, then a close. F4 alone
// and other keys with Alt close nothing.
TEST_F(WindowHost, AltF4ClosesTheTopLevelWindowThroughTheDefaultProcedure)
{
    WindowId window = MakeWindow(kWsVisible | kWsCaption | kWsSysMenu);
    WindowId child = MakeWindow(kWsChild | kWsVisible, 8, 8, window);
    QWidget* widget = WidgetOf(child);
    ASSERT_NE(widget, nullptr);
    // Sends press and release to the child's widget and then drains, so each key's resulting
    // messages are handled before the next key.
    auto press = [widget](Qt::Key key, Qt::KeyboardModifiers modifiers) {
        QKeyEvent down(QEvent::KeyPress, key, modifiers);
        QCoreApplication::sendEvent(widget, &down);
        QKeyEvent up(QEvent::KeyRelease, key, modifiers);
        QCoreApplication::sendEvent(widget, &up);
        DrainQueue();
    };
    DrainQueue();
    seen.clear();
    press(Qt::Key_F4, Qt::NoModifier);
    press(Qt::Key_F5, Qt::AltModifier);
    press(Qt::Key_Return, Qt::AltModifier);
    EXPECT_TRUE(IsWindow(window));
    EXPECT_FALSE(Contains(MessagesOf(window), kWmSysCommand));
    EXPECT_FALSE(Contains(MessagesOf(window), kWmClose));
    seen.clear();

    // Sent to the child, yet the top-level window is the one that closes, taking the child with
    // it.
    press(Qt::Key_F4, Qt::AltModifier);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_FALSE(IsWindow(child));
    const std::vector<uint32_t> told = MessagesOf(window);
    ASSERT_GE(told.size(), 3u);
    EXPECT_EQ(std::vector<uint32_t>(told.begin(), told.begin() + 3),
              (std::vector<uint32_t>{kWmSysCommand, kWmClose, kWmDestroy}));
    // The system command's wparam names the close, as the caption's button would.
    const auto command = std::find_if(seen.begin(), seen.end(), [](const Seen& s) { return s.message == kWmSysCommand; });
    ASSERT_NE(command, seen.end());
    EXPECT_EQ(command->wparam, kScClose);
}

TEST_F(WindowHost, QueueKeepsOrderPeeksWithoutRemovingAndQuitsLast)
{
    // Style 0 gives a hidden window, enough to post to.
    WindowId window = MakeWindow(0);
    // Posted first but taken last: GetMessage returns the three commands before it answers the
    // quit.
    PostQuitMessage(3);
    ASSERT_TRUE(PostMessage(window, kWmCommand, 1, 10));
    ASSERT_TRUE(PostMessage(0, kWmCommand, 2, 20));  // a message for the thread, no window
    ASSERT_TRUE(PostMessage(window, kWmCommand, 3, 30));

    Message message;
    // Peeking without removal shows the same first message twice.
    ASSERT_TRUE(PeekMessage(message, false));
    EXPECT_EQ(message.wparam, 1u);
    ASSERT_TRUE(PeekMessage(message, false));
    EXPECT_EQ(message.wparam, 1u);  // still there

    const WParam expected[] = {1, 2, 3};
    for (WParam w : expected) {
        ASSERT_TRUE(GetMessage(message));
        EXPECT_EQ(message.message, kWmCommand);
        EXPECT_EQ(message.wparam, w);
        EXPECT_EQ(message.lparam, static_cast<LParam>(w * 10));
        seen.clear();
        DispatchMessage(message);
        // A thread message, with window 0, reaches no procedure when dispatched.
        EXPECT_EQ(seen.size(), message.window == 0 ? 0u : 1u);
    }
    // GetMessage returns false on the quit, and wparam carries the 3 given to PostQuitMessage.
    EXPECT_FALSE(GetMessage(message));
    EXPECT_EQ(message.message, kWmQuit);
    EXPECT_EQ(message.wparam, 3u);
    EXPECT_FALSE(PeekMessage(message, true));  // the quit is taken once
    DestroyWindow(window);
}

TEST_F(WindowHost, ShowHidePaintAndEraseFollowTheWindowsRules)
{
    WindowId window = MakeWindow(0);
    EXPECT_FALSE(IsWindowVisible(window));
    // ShowWindow returns the previous visibility: false here because the window was hidden, true
    // at each later call.
    EXPECT_FALSE(ShowWindow(window, kSwShowNormal));
    EXPECT_TRUE(IsWindowVisible(window));
    // Showing leaves the window in need of painting.
    EXPECT_TRUE(GetUpdateRect(window));
    seen.clear();
    EXPECT_TRUE(ShowWindow(window, kSwShow));  // already visible: no message
    EXPECT_TRUE(seen.empty());

    // The default paint handling validates the window and erases it with the class background.
    ASSERT_TRUE(UpdateWindow(window));
    std::vector<uint32_t> messages = MessagesOf(window);
    // The paint is logged on entry, and its default handling then sends the erase, so the order is
    // paint, erase.
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], kWmPaint);
    EXPECT_EQ(messages[1], kWmEraseBkgnd);
    EXPECT_FALSE(GetUpdateRect(window));
    // The presented frame has 3 bytes a pixel in blue, green, red order, so the class background
    // 0x00102030 reads 0x30, 0x20, 0x10 at pixel 0.
    Frame frame;
    ASSERT_TRUE(GetPresentedFrame(window, frame));
    ASSERT_EQ(frame.width, 64);
    ASSERT_EQ(frame.height, 48);
    EXPECT_EQ(frame.pixels[0], 0x30);  // blue
    EXPECT_EQ(frame.pixels[1], 0x20);
    EXPECT_EQ(frame.pixels[2], 0x10);  // red
    seen.clear();
    // With the update region validated, UpdateWindow sends nothing.
    ASSERT_TRUE(UpdateWindow(window));
    EXPECT_TRUE(seen.empty());  // nothing to paint any more

    EXPECT_TRUE(ShowWindow(window, kSwHide));
    EXPECT_FALSE(IsWindowVisible(window));
    // Nothing was logged since the clear before the second UpdateWindow, so the hide's single
    // message is seen[0], with wparam 0 for hidden.
    ASSERT_EQ(MessagesOf(window).size(), 1u);
    EXPECT_EQ(seen[0].message, kWmShowWindow);
    EXPECT_EQ(seen[0].wparam, 0u);
    DestroyWindow(window);
}

TEST_F(WindowHost, PresentedFrameKeepsRowsApartWhateverTheStride)
{
    // Five pixels a row are 15 bytes, not a multiple of 4; the source rows carry a pad byte.
    const int32_t width = 5, height = 3, stride = 16;
    // Pad bytes are filled with 0xEE. Written bytes run from 0 to 2 * 50 + 14 = 114, so a pad byte
    // copied into the picture shows up as a mismatch.
    std::vector<uint8_t> source(stride * height, 0xEE);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t i = 0; i < width * 3; ++i) {
            source[y * stride + i] = static_cast<uint8_t>(y * 50 + i);
        }
    }
    WindowId window = MakeWindow(kWsVisible, width, height);
    ProcessWindowEvents(false);
    // Source rows are 16 bytes apart, but each carries only 5 * 3 = 15 bytes of picture.
    ASSERT_TRUE(PresentFrame(GetDC(window), source.data(), width, height, stride));

    Frame presented, shown;
    ASSERT_TRUE(GetPresentedFrame(window, presented));
    ASSERT_TRUE(GrabWindow(window, shown));
    ASSERT_EQ(presented.width, width);
    ASSERT_EQ(presented.height, height);
    ASSERT_EQ(shown.width, width);
    ASSERT_EQ(shown.height, height);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t i = 0; i < width * 3; ++i) {
            // Presented and grabbed frames are packed: row y starts at y * 15, while the source
            // row starts at y * 16.
            size_t at = static_cast<size_t>(y * width * 3 + i);
            ASSERT_EQ(presented.pixels[at], source[y * stride + i]) << "byte " << at;
            ASSERT_EQ(shown.pixels[at], source[y * stride + i]) << "byte " << at;
        }
    }

    // A stride of 14, shorter than a 15-byte row, is refused, and so are null pixels.
    EXPECT_FALSE(PresentFrame(GetDC(window), source.data(), width, height, width * 3 - 1));
    EXPECT_FALSE(PresentFrame(GetDC(window), nullptr, width, height, stride));
    DestroyWindow(window);
    // Once the window is destroyed, GetDC gives 0 and presenting to the window fails.
    EXPECT_EQ(GetDC(window), 0u);
    EXPECT_FALSE(PresentFrame(window, source.data(), width, height, stride));
}

// The rectangles of the paint events a widget receives.
class PaintLog : public QObject {
public:
    // The destructor calls into the widget, so the widget must outlive the log.
    explicit PaintLog(QWidget* widget) : widget(widget) { widget->installEventFilter(this); }
    ~PaintLog() override { widget->removeEventFilter(this); }
    std::vector<QRect> rects;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            rects.push_back(static_cast<QPaintEvent*>(event)->rect());
        }
        // Only observes: returning false lets each paint go on to the widget.
        return false;
    }

private:
    QWidget* widget;
};

// Surface pixel (blue, green, red, 255) of a pattern that differs at every place.
void PutPatternPixel(const FrameSurface& surface, int32_t x, int32_t y, uint8_t salt)
{
    // 4 bytes a pixel at the surface stride. The salt changes only byte 0, so (5, 7) reads 35 with
    // salt 0 and 134 with salt 99.
    uint8_t* p = surface.pixels + y * surface.stride + x * 4;
    p[0] = static_cast<uint8_t>(x * 7 + salt);
    p[1] = static_cast<uint8_t>(y * 5);
    p[2] = static_cast<uint8_t>(x + y);
    p[3] = 255;
}

TEST_F(WindowHost, FrameSurfacePaintsOnlyWhatChangedWithBlackAroundThePicture)
{
    WindowId window = MakeWindow(kWsVisible, 64, 48);
    ProcessWindowEvents(false);
    PaintLog paints(WidgetOf(window));
    const int32_t width = 40, height = 30;

    // A picture of a new size is painted whole, the widget around it black.
    FrameSurface surface;
    // The 40 by 30 surface has rows of at least 160 bytes; the stride may be larger, so pixels are
    // addressed through it.
    ASSERT_TRUE(BeginFrame(GetDC(window), width, height, surface));
    ASSERT_EQ(surface.width, width);
    ASSERT_EQ(surface.height, height);
    ASSERT_GE(surface.stride, width * 4);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            PutPatternPixel(surface, x, y, 0);
        }
    }
    // An empty rectangle still repaints the whole 64 by 48 widget, because the picture has a new
    // size.
    ASSERT_TRUE(EndFrame(GetDC(window), surface, 0, 0, 0, 0));
    ASSERT_EQ(paints.rects.size(), 1u);
    EXPECT_EQ(paints.rects[0], QRect(0, 0, 64, 48));
    Frame shown;
    ASSERT_TRUE(GrabWindow(window, shown));
    ASSERT_EQ(shown.width, 64);
    for (int32_t y = 0; y < 48; ++y) {
        for (int32_t x = 0; x < 64; ++x) {
            const uint8_t* got = &shown.pixels[(y * 64 + x) * 3];
            if (x < width && y < height) {
                const uint8_t* want = surface.pixels + y * surface.stride + x * 4;
                ASSERT_TRUE(got[0] == want[0] && got[1] == want[1] && got[2] == want[2]) << x << "," << y;
            } else {
                // The picture sits at the top-left corner; every pixel right of column 39 or below
                // row 29 must be black.
                ASSERT_TRUE(got[0] == 0 && got[1] == 0 && got[2] == 0) << "bar at " << x << "," << y;
            }
        }
    }

    // The same size again holds the picture; only the rectangle named is painted, and an empty
    // one paints nothing.
    paints.rects.clear();
    ASSERT_TRUE(BeginFrame(GetDC(window), width, height, surface));
    // The same size keeps the last picture: pixel (5, 7) still has blue 5 * 7 = 35 from the first
    // pass.
    EXPECT_EQ(surface.pixels[(7 * surface.stride) + 5 * 4], static_cast<uint8_t>(5 * 7));
    PutPatternPixel(surface, 5, 7, 99);
    // Only the named 1 by 1 rectangle is painted; the next Begin and End with an empty rectangle
    // paint nothing, so one rectangle is logged.
    ASSERT_TRUE(EndFrame(GetDC(window), surface, 5, 7, 1, 1));
    ASSERT_TRUE(BeginFrame(GetDC(window), width, height, surface));
    ASSERT_TRUE(EndFrame(GetDC(window), surface, 0, 0, 0, 0));
    ASSERT_EQ(paints.rects.size(), 1u);
    EXPECT_EQ(paints.rects[0], QRect(5, 7, 1, 1));

    Frame presented;
    ASSERT_TRUE(GetPresentedFrame(window, presented));
    ASSERT_EQ(presented.width, width);
    ASSERT_EQ(presented.height, height);
    // The presented frame is 40 wide, so pixel (5, 7) starts at (7 * 40 + 5) * 3; the grab is 64
    // wide.
    EXPECT_EQ(presented.pixels[(7 * width + 5) * 3], static_cast<uint8_t>(5 * 7 + 99));
    ASSERT_TRUE(GrabWindow(window, shown));
    EXPECT_EQ(shown.pixels[(7 * 64 + 5) * 3], static_cast<uint8_t>(5 * 7 + 99));

    DestroyWindow(window);
    // After destruction both Begin and End fail.
    EXPECT_FALSE(BeginFrame(GetDC(window), width, height, surface));
    EXPECT_FALSE(EndFrame(window, surface, 0, 0, 1, 1));
}

// A window procedure that changes the picture while it paints another part of it: the change is
// painted right after.
TEST_F(WindowHost, PictureChangedWhilePaintingIsPaintedAfter)
{
    WindowId window = MakeWindow(kWsVisible, 64, 48);
    ProcessWindowEvents(false);
    FrameSurface surface;
    // A first full-size frame fixes the picture size. Processing events afterwards lets its paint
    // finish before the log starts.
    ASSERT_TRUE(BeginFrame(GetDC(window), 64, 48, surface));
    ASSERT_TRUE(EndFrame(GetDC(window), surface, 0, 0, 0, 0));
    ProcessWindowEvents(false);

    // Draws from inside the paint, through the dc that BeginPaint returns, at (30, 20), outside
    // the 4 by 4 region being painted.
    paintHandler = [](WindowId hwnd) {
        FrameSurface drawn;
        if (BeginFrame(BeginPaint(hwnd), 64, 48, drawn)) {
            PutPatternPixel(drawn, 30, 20, 40);
            EndFrame(hwnd, drawn, 30, 20, 1, 1);
        }
    };
    PaintLog paints(WidgetOf(window));
    WidgetOf(window)->update(0, 0, 4, 4);
    // Several rounds, so a paint requested during the first round is handled before the check.
    ProcessWindowEvents(false);
    ProcessWindowEvents(false);
    ProcessWindowEvents(false);
    paintHandler = nullptr;

    bool painted = false;
    for (const QRect& rect : paints.rects) {
        painted = painted || rect.contains(30, 20);
    }
    EXPECT_TRUE(painted);
    Frame shown;
    ASSERT_TRUE(GrabWindow(window, shown));
    // Blue byte of the changed pixel: 30 * 7 + 40 = 250.
    EXPECT_EQ(shown.pixels[(20 * 64 + 30) * 3], static_cast<uint8_t>(30 * 7 + 40));
    DestroyWindow(window);
}

// Qt key and modifiers in; the expected message, virtual key and Alt bit out.
struct KeyCase {
    int qtKey;
    Qt::KeyboardModifiers modifiers;
    uint32_t message;
    uint32_t virtualKey;
    bool alt;
};

TEST_F(WindowHost, KeysArriveAsVirtualKeyMessages)
{
    WindowId window = MakeWindow(kWsVisible);
    QWidget* widget = WidgetOf(window);
    ASSERT_NE(widget, nullptr);
    // Keypad digits become numpad keys, while keypad Left stays kVkLeft. Keys with Alt held come
    // as system key messages with the Alt bit set.
    const KeyCase cases[] = {
        {Qt::Key_Left, Qt::NoModifier, kWmKeyDown, kVkLeft, false},
        {Qt::Key_4, Qt::KeypadModifier, kWmKeyDown, kVkNumpad0 + 4, false},
        {Qt::Key_Left, Qt::KeypadModifier, kWmKeyDown, kVkLeft, false},  // keypad with NumLock off
        {Qt::Key_Tab, Qt::NoModifier, kWmKeyDown, kVkTab, false},        // not a focus move
        {Qt::Key_Return, Qt::AltModifier, kWmSysKeyDown, kVkReturn, true},
        {Qt::Key_Alt, Qt::AltModifier, kWmSysKeyDown, kVkMenu, true},
        {Qt::Key_F5, Qt::NoModifier, kWmKeyDown, kVkF1 + 4, false},
    };
    for (const KeyCase& c : cases) {
        // Draining first leaves only this case's down and up for the two peeks.
        DrainQueue();
        QKeyEvent press(QEvent::KeyPress, c.qtKey, c.modifiers);
        QCoreApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, c.qtKey, c.modifiers);
        QCoreApplication::sendEvent(widget, &release);
        Message down, up;
        ASSERT_TRUE(PeekMessage(down, true)) << "key " << c.qtKey;
        ASSERT_TRUE(PeekMessage(up, true)) << "key " << c.qtKey;
        EXPECT_EQ(down.window, window);
        EXPECT_EQ(down.message, c.message) << "key " << c.qtKey;
        EXPECT_EQ(down.wparam, c.virtualKey) << "key " << c.qtKey;
        EXPECT_EQ((down.lparam & kKeyAltDown) != 0, c.alt) << "key " << c.qtKey;
        EXPECT_EQ(up.message, c.message + 1) << "key " << c.qtKey;  // the matching key up
        EXPECT_EQ(up.wparam, c.virtualKey);
        EXPECT_NE(up.lparam & kKeyReleased, 0);
    }

    // The Control key's state follows its messages and is forgotten with the focus.
    QKeyEvent control(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
    QCoreApplication::sendEvent(widget, &control);
    EXPECT_TRUE(IsKeyDown(kVkControl));
    // A focus-out alone clears the held Control key, with no key release sent.
    QFocusEvent focusOut(QEvent::FocusOut);
    QCoreApplication::sendEvent(widget, &focusOut);
    EXPECT_FALSE(IsKeyDown(kVkControl));
    DestroyWindow(window);
}

TEST_F(WindowHost, MouseArrivesInClientCoordinatesAndTheWheelInWholeSteps)
{
    WindowId window = MakeWindow(kWsVisible);
    QWidget* widget = WidgetOf(window);
    ASSERT_NE(widget, nullptr);
    DrainQueue();
    // Every message below should carry these client coordinates, MakeLParam(10, 20).
    QPointF at(10, 20);
    QPointF global = widget->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier);
    QCoreApplication::sendEvent(widget, &press);
    QMouseEvent twice(QEvent::MouseButtonDblClick, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &twice);
    // A release that leaves no buttons down has wparam 0.
    QMouseEvent right(QEvent::MouseButtonRelease, at, global, Qt::RightButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &right);
    // Wheel deltas add up, and a message goes out only as the total reaches 120 either way. The
    // first 60 sends nothing and the second makes one step; -40 and then -80 make one step down.
    for (int delta : {60, 60, -40, -80}) {
        QWheelEvent wheel(at, global, QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(widget, &wheel);
    }

    struct Expected {
        uint32_t message;
        WParam wparam;
    };
    const Expected expected[] = {
        {kWmLButtonDown, kMkLButton | kMkShift},
        {kWmLButtonDown, kMkLButton},  // the double click is a second press
        {kWmRButtonUp, 0},
        {kWmMouseWheel, WParam(120) << 16},                               // 60 + 60
        {kWmMouseWheel, WParam(static_cast<uint16_t>(-120)) << 16},       // 120 - 40 - 80
    };
    for (const Expected& e : expected) {
        Message message;
        ASSERT_TRUE(PeekMessage(message, true));
        EXPECT_EQ(message.message, e.message);
        EXPECT_EQ(message.wparam, e.wparam);
        EXPECT_EQ(message.lparam, MakeLParam(10, 20));
    }
    Message none;
    // The partial wheel deltas left no message of their own.
    EXPECT_FALSE(PeekMessage(none, false));
    DestroyWindow(window);
}

TEST_F(WindowHost, MouseEventsPlaceThePointerUntilTheProgramMovesIt)
{
    WindowId window = MakeWindow(kWsVisible);
    QWidget* widget = WidgetOf(window);
    ASSERT_NE(widget, nullptr);
    DrainQueue();
    // Reads the pointer and converts it to this window's client coordinates.
    auto pointerInClient = [&] {
        int32_t x = 0, y = 0;
        EXPECT_TRUE(GetCursorPos(x, y));
        EXPECT_TRUE(ScreenToClient(window, x, y));
        return QPoint(x, y);
    };
    // Each move event sets the position that GetCursorPos reports.
    for (QPoint at : {QPoint(30, 40), QPoint(5, 7)}) {
        QMouseEvent move(QEvent::MouseMove, QPointF(at), widget->mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &move);
        EXPECT_EQ(pointerInClient(), at);
    }
    int32_t x = 50, y = 60;
    ASSERT_TRUE(ClientToScreen(window, x, y));
    // SetCursorPos then overrides the position taken from the last event.
    ASSERT_TRUE(SetCursorPos(x, y));
    EXPECT_EQ(pointerInClient(), QPoint(50, 60));
    DrainQueue();
    DestroyWindow(window);
}

TEST(WindowClassIcon, ReachesEveryWindowOfTheClass)
{
    struct Case {
        const char* className;
        const char* icon;
        bool shown;
    };
    // Only the program icon gives a non-null window icon. No icon and an unknown name both leave
    // it null, and GetWindowIcon then fails.
    const Case cases[] = {
        {"HostIconWindow", kProgramIconName, true},
        {"HostNoIconWindow", nullptr, false},
        {"HostUnknownIconWindow", "NOICON", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className);
        WindowClass windowClass;
        windowClass.name = c.className;
        windowClass.proc = DefWindowProc;
        windowClass.icon = c.icon;
        ASSERT_TRUE(RegisterWindowClass(windowClass));
        CreateParams params;
        params.className = c.className;
        params.width = 40;
        params.height = 30;
        WindowId window = CreateWindow(params);
        ASSERT_NE(window, 0u);
        const QIcon icon = GetWindowWidget(window)->windowIcon();
        EXPECT_EQ(!icon.isNull(), c.shown);
        if (c.shown) {
            // Drawn for the small and the large sizes desktops use, not scaled from one.
            const QList<QSize> sizes = icon.availableSizes();
            for (int side : {16, 32, 48, 256}) {
                EXPECT_TRUE(sizes.contains(QSize(side, side))) << side;
            }
            // Converted to ARGB32 so that qAlpha reads each pixel's transparency.
            const QImage image = icon.pixmap(QSize(32, 32)).toImage().convertToFormat(QImage::Format_ARGB32);
            EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << "the corners are rounded off";
            EXPECT_EQ(qAlpha(image.pixel(16, 28)), 255);
            EXPECT_EQ(image.pixel(16, 7), qRgb(255, 255, 255)) << "the speech bubble";
            // Over a background, as a desktop shows it: the corner is the background.
            Frame frame;
            // The icon is composited over 0x00336699 into 32 * 32 pixels of 3 bytes each.
            ASSERT_TRUE(GetWindowIcon(window, 32, 0x00336699, frame));
            ASSERT_EQ(frame.pixels.size(), 32u * 32u * 3u);
            EXPECT_EQ(frame.pixels[0], 0x99);  // blue, green, red
            EXPECT_EQ(frame.pixels[1], 0x66);
            EXPECT_EQ(frame.pixels[2], 0x33);
        } else {
            Frame frame;
            EXPECT_FALSE(GetWindowIcon(window, 32, 0, frame));
        }
        DestroyWindow(window);
    }
}

TEST(VirtualKeys, QtKeysMapToTheEnginesNumbers)
{
    struct Case {
        int qtKey;
        bool keypad;
        uint32_t expected;
    };
    // Letters and digits give their ASCII codes. The keypad flag changes the result: Asterisk
    // gives kVkMultiply on the keypad and 0 off it. Keys with no mapping give 0.
    const Case cases[] = {
        {Qt::Key_A, false, 0x41},           {Qt::Key_Z, false, 0x5A},
        {Qt::Key_0, false, 0x30},           {Qt::Key_9, true, kVkNumpad0 + 9},
        {Qt::Key_Asterisk, true, kVkMultiply}, {Qt::Key_Plus, true, kVkAdd},
        {Qt::Key_Minus, true, kVkSubtract}, {Qt::Key_Period, true, kVkDecimal},
        {Qt::Key_Slash, true, kVkDivide},   {Qt::Key_Enter, true, kVkReturn},
        {Qt::Key_PageUp, true, kVkPrior},   {Qt::Key_PageDown, false, kVkNext},
        {Qt::Key_Home, false, kVkHome},     {Qt::Key_End, false, kVkEnd},
        {Qt::Key_Insert, false, kVkInsert}, {Qt::Key_Delete, true, kVkDelete},
        {Qt::Key_Backspace, false, kVkBack}, {Qt::Key_Escape, false, kVkEscape},
        {Qt::Key_Space, false, kVkSpace},   {Qt::Key_Menu, false, kVkApps},
        {Qt::Key_F1, false, kVkF1},         {Qt::Key_F12, false, kVkF1 + 11},
        {Qt::Key_Shift, false, kVkShift},   {Qt::Key_AltGr, false, kVkMenu},
        {Qt::Key_Asterisk, false, 0},       {Qt::Key_Eject, false, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VirtualKeyFromQt(c.qtKey, c.keypad), c.expected) << "Qt key " << c.qtKey << " keypad " << c.keypad;
    }
}

}  // namespace
