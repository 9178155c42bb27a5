#include "platform/dialogs/message_box.h"
#include "platform/input_script/input_script.h"
#include "platform/windows/accelerator.h"
#include "platform/windows/full_screen.h"
#include "platform/windows/menu.h"
#include "platform/windows/message_loop.h"
#include "platform/windows/pointer.h"
#include "platform/windows/virtual_keys.h"
#include "platform/windows/window_host.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace platform;

std::vector<Message> received;

LResult KeepingProc(WindowId window, uint32_t message, WParam wparam, LParam lparam)
{
    received.push_back(Message{window, message, wparam, lparam});
    return DefWindowProc(window, message, wparam, lparam);
}

// The strip of a full-screen window: a bare window owned by another that hides as it loses the
// focus.
LResult StripProc(WindowId window, uint32_t message, WParam wparam, LParam lparam)
{
    received.push_back(Message{window, message, wparam, lparam});
    if (message == kWmKillFocus) {
        ShowWindow(window, kSwHide);
    }
    return DefWindowProc(window, message, wparam, lparam);
}

WindowId MakeWindowOfClass(const char* className, WindowProc proc, uint32_t style, int32_t width, int32_t height,
                           WindowId owner = 0)
{
    if (!IsWindowClassRegistered(className)) {
        WindowClass windowClass;
        windowClass.name = className;
        windowClass.proc = proc;
        EXPECT_TRUE(RegisterWindowClass(windowClass));
    }
    CreateParams params;
    params.className = className;
    params.style = style;
    params.width = width;
    params.height = height;
    params.parent = owner;
    return CreateWindow(params);
}

WindowId MakeWindow(int32_t width, int32_t height)
{
    return MakeWindowOfClass("MenuTestWindow", &KeepingProc, kWsVisible | kWsCaption | kWsSysMenu, width, height);
}

WindowId MakeStrip(WindowId owner, int32_t width, int32_t height)
{
    return MakeWindowOfClass("MenuTestStrip", &StripProc, kWsVisible | kWsPopup, width, height, owner);
}

bool Told(uint32_t message)
{
    return std::any_of(received.begin(), received.end(), [message](const Message& m) { return m.message == message; });
}

// Runs the queue and keeps the messages; what the window procedure saw of them is in received.
std::vector<Message> DrainQueue()
{
    std::vector<Message> out;
    Message message;
    while (PeekMessage(message, true)) {
        out.push_back(message);
        DispatchMessage(message);
    }
    return out;
}

MenuId MakeBar(MenuId& popup)
{
    MenuId bar = CreateMenu();
    popup = CreatePopupMenu();
    EXPECT_TRUE(AppendMenuItem(popup, 17, "Save\tINS"));
    EXPECT_TRUE(AppendMenuSeparator(popup));
    EXPECT_TRUE(AppendMenuItem(popup, 22, "Quit"));
    EXPECT_TRUE(AppendMenuPopup(bar, popup, "File"));
    return bar;
}

}  // namespace

TEST(Menu, StatesAreFoundByCommandThroughPopUps)
{
    MenuId popup = 0;
    MenuId bar = MakeBar(popup);
    EXPECT_FALSE(AppendMenuPopup(bar, popup, "Again"));  // a pop-up joins one menu only
    EXPECT_TRUE(EnableMenuItem(bar, 17, false));
    EXPECT_TRUE(CheckMenuItem(bar, 22, true));
    EXPECT_FALSE(EnableMenuItem(bar, 99, false));
    MenuItemState state;
    ASSERT_TRUE(GetMenuItemState(popup, 17, state));
    EXPECT_FALSE(state.enabled);
    EXPECT_FALSE(state.checked);
    EXPECT_EQ(state.text, "Save\tINS");
    ASSERT_TRUE(GetMenuItemState(bar, 22, state));
    EXPECT_TRUE(state.enabled);
    EXPECT_TRUE(state.checked);
    EXPECT_FALSE(GetMenuItemState(bar, 18, state));
    EXPECT_TRUE(DestroyMenu(bar));
    EXPECT_FALSE(GetMenuItemState(popup, 17, state));  // went with the bar
    EXPECT_FALSE(DestroyMenu(popup));
}

TEST(Menu, BarSitsAboveTheClientAreaAndPostsChoices)
{
    int32_t barHeight = GetMenuBarHeight();
    ASSERT_GT(barHeight, 0);
    WindowId window = MakeWindow(320, 200 + barHeight);
    ASSERT_NE(window, 0u);
    MenuId popup = 0;
    MenuId bar = MakeBar(popup);
    EnableMenuItem(bar, 22, false);
    ASSERT_TRUE(SetMenu(window, bar));
    EXPECT_EQ(GetMenu(window), bar);
    int32_t width = 0, height = 0;
    ASSERT_TRUE(GetClientSize(window, width, height));
    EXPECT_EQ(width, 320);
    EXPECT_EQ(height, 200);

    auto* qbar = GetWindowWidget(window)->findChild<QMenuBar*>();
    ASSERT_NE(qbar, nullptr);
    ASSERT_EQ(qbar->actions().size(), 1);
    QMenu* file = qbar->actions()[0]->menu();
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(file->actions().size(), 3);
    EXPECT_EQ(file->actions()[0]->text().toStdString(), "Save\tINS");
    EXPECT_TRUE(file->actions()[1]->isSeparator());
    EXPECT_FALSE(file->actions()[2]->isEnabled());
    DrainQueue();
    file->actions()[0]->trigger();
    std::vector<Message> queued = DrainQueue();
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0].message, kWmCommand);
    EXPECT_EQ(queued[0].wparam, 17u);

    // A click just below the bar is the client area's first row.
    received.clear();
    ASSERT_TRUE(SendScriptClick(window, 7, 0, 0));
    DrainQueue();
    ASSERT_FALSE(received.empty());
    EXPECT_EQ(received[0].message, kWmLButtonDown);
    EXPECT_EQ(received[0].lparam, MakeLParam(7, 0));

    ASSERT_TRUE(SetMenu(window, 0));
    EXPECT_EQ(GetMenu(window), 0u);
    ASSERT_TRUE(GetClientSize(window, width, height));
    EXPECT_EQ(height, 200 + barHeight);
    DestroyMenu(bar);
    DestroyWindow(window);
}

// The strip has the focus from the click on its bar; the menu the click opens takes the keyboard
// but not the focus, as menus on Windows never do, so the strip stays under its menu. It hides
// when the focus really goes.
TEST(Menu, MenuOfABarLeavesTheWindowItsFocus)
{
    WindowId owner = MakeWindow(320, 200);
    WindowId strip = MakeStrip(owner, 320, GetMenuBarHeight());
    MenuId popup = 0;
    MenuId bar = MakeBar(popup);
    ASSERT_TRUE(SetMenu(strip, bar));
    QWidget* widget = GetWindowWidget(strip);
    widget->activateWindow();
    widget->setFocus(Qt::MouseFocusReason);
    DrainQueue();
    ASSERT_TRUE(widget->hasFocus());

    received.clear();
    auto* qbar = widget->findChild<QMenuBar*>();
    ASSERT_NE(qbar, nullptr);
    QMenu* file = qbar->actions()[0]->menu();
    qbar->setActiveAction(qbar->actions()[0]);
    DrainQueue();
    ASSERT_TRUE(file->isVisible());
    EXPECT_TRUE(IsWindowVisible(strip));
    EXPECT_FALSE(Told(kWmKillFocus));
    // Escape closes the menu and leaves the bar taking keys, the strip's own child.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(file, &escape);
    DrainQueue();
    ASSERT_FALSE(file->isVisible());
    EXPECT_TRUE(IsWindowVisible(strip));
    EXPECT_FALSE(Told(kWmKillFocus));
    EXPECT_FALSE(Told(kWmSetFocus)) << "the focus never left";
    ASSERT_TRUE(qbar->hasFocus());

    GetWindowWidget(owner)->activateWindow();
    DrainQueue();
    EXPECT_TRUE(Told(kWmKillFocus));
    EXPECT_FALSE(IsWindowVisible(strip));
    DestroyMenu(bar);
    DestroyWindow(owner);
}

TEST(Menu, QueuedChoicesAnswerPopUpsAndMessageBoxes)
{
    WindowId window = MakeWindow(100, 100);
    MenuId popup = 0;
    MenuId bar = MakeBar(popup);
    DrainQueue();
    ASSERT_TRUE(StartInputScriptText(window, "menu 22\nmenu 0\nanswer no\n# a comment\n\nanswer ok\n"));
    EXPECT_EQ(TrackPopupMenu(popup, 0, 0, window), 22u);
    std::vector<Message> queued = DrainQueue();
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0].wparam, 22u);
    EXPECT_EQ(TrackPopupMenu(popup, 0, 0, window), 0u);
    EXPECT_TRUE(DrainQueue().empty());
    EXPECT_EQ(MessageBox(window, "Quit?", "Test", kMbYesNo), kIdNo);
    EXPECT_EQ(MessageBox(window, "Back?", "Test", kMbOkCancel), kIdOk);
    // Lines that cannot be read start nothing.
    const char* bad[] = {"answer maybe\n", "10 key NoSuchKey\n", "x click 1 2\n", "5 wheel 1 2 sideways\n", "menu -1\n"};
    for (const char* text : bad) {
        EXPECT_FALSE(StartInputScriptText(window, text)) << text;
    }
    DestroyMenu(bar);
    DestroyWindow(window);
}

TEST(Accelerator, ModifiersMustMatchExactlyOnKeyDownAndRepeat)
{
    const Accel records[] = {
        {kFVirtKey, static_cast<uint16_t>(kVkInsert), 17},
        {kFVirtKey | kFShift, static_cast<uint16_t>(kVkInsert), 19},
        {kFVirtKey | kFAlt, static_cast<uint16_t>(kVkReturn), 26},
        {kFVirtKey, static_cast<uint16_t>(kVkInsert), 99},  // never reached: the first one wins
    };
    AccelId table = CreateAcceleratorTable(records, 4);
    ASSERT_NE(table, 0u);
    WindowId window = MakeWindow(50, 50);
    struct Case {
        uint32_t message;
        uint32_t key;
        LParam bits;
        int command;  // 0: not translated
    };
    const Case cases[] = {
        {kWmKeyDown, kVkInsert, 1, 17},
        {kWmKeyDown, kVkInsert, 1 | kKeyWasDown, 17},
        {kWmKeyDown, kVkInsert, 1 | kKeyShiftHeld, 19},
        {kWmKeyDown, kVkInsert, 1 | kKeyShiftHeld | kKeyControlHeld, 0},
        {kWmKeyDown, kVkInsert, 1 | kKeyControlHeld, 0},
        {kWmKeyUp, kVkInsert, 1 | kKeyWasDown | kKeyReleased, 0},
        {kWmSysKeyDown, kVkReturn, 1 | kKeyAltDown, 26},
        {kWmKeyDown, kVkReturn, 1, 0},
    };
    for (const Case& c : cases) {
        received.clear();
        bool translated = TranslateAccelerator(window, table, Message{window, c.message, c.key, c.bits});
        EXPECT_EQ(translated, c.command != 0) << "key " << c.key << " bits " << c.bits;
        if (c.command != 0) {
            ASSERT_EQ(received.size(), 1u);
            EXPECT_EQ(received[0].message, kWmCommand);
            EXPECT_EQ(received[0].wparam, WParam(c.command) | (WParam{1} << 16));
        } else {
            EXPECT_TRUE(received.empty());
        }
    }
    EXPECT_TRUE(DestroyAcceleratorTable(table));
    EXPECT_FALSE(TranslateAccelerator(window, table, Message{window, kWmKeyDown, kVkInsert, 1}));
    EXPECT_EQ(CreateAcceleratorTable(records, 0), 0u);
    DestroyWindow(window);
}

TEST(FullScreen, ClientAreaIsScaledToFitAndPointsMapBothWays)
{
    WindowId window = MakeWindow(400, 300);
    ASSERT_NE(window, 0u);
    int32_t screenWidth = 0, screenHeight = 0;
    ASSERT_TRUE(GetScreenSize(screenWidth, screenHeight));
    ASSERT_TRUE(EnterWindowFullScreen(window, 200, 100));
    DrainQueue();
    EXPECT_TRUE(IsWindowFullScreen(window));
    int32_t width = 0, height = 0;
    ASSERT_TRUE(GetClientSize(window, width, height));
    EXPECT_EQ(width, 200);
    EXPECT_EQ(height, 100);
    QWidget* widget = GetWindowWidget(window);
    ASSERT_EQ(widget->width(), screenWidth);
    // The largest 2:1 picture that fits, centred.
    int32_t shownWidth = std::min(screenWidth, screenHeight * 2);
    int32_t shownHeight = shownWidth / 2;
    int32_t left = (screenWidth - shownWidth) / 2;
    int32_t top = (screenHeight - shownHeight) / 2;
    int32_t x = 0, y = 0;
    ASSERT_TRUE(ClientToScreen(window, x, y));
    QPoint origin = widget->mapToGlobal(QPoint(left, top));
    EXPECT_EQ(x, origin.x());
    EXPECT_EQ(y, origin.y());
    const QPoint points[] = {{0, 0}, {100, 50}, {199, 99}, {37, 81}};
    for (QPoint p : points) {
        int32_t px = p.x(), py = p.y();
        ASSERT_TRUE(ClientToScreen(window, px, py));
        ASSERT_TRUE(ScreenToClient(window, px, py));
        EXPECT_EQ(px, p.x()) << p.x() << "," << p.y();
        EXPECT_EQ(py, p.y()) << p.x() << "," << p.y();
        // And through a real click.
        received.clear();
        ASSERT_TRUE(SendScriptClick(window, p.x(), p.y(), 0));
        DrainQueue();
        ASSERT_FALSE(received.empty());
        EXPECT_EQ(received[0].lparam, MakeLParam(p.x(), p.y())) << p.x() << "," << p.y();
        // The pointer is where the click was, though nothing moved the real one.
        int32_t cx = 0, cy = 0;
        ASSERT_TRUE(GetCursorPos(cx, cy));
        ASSERT_TRUE(ScreenToClient(window, cx, cy));
        EXPECT_EQ(cx, p.x()) << p.x() << "," << p.y();
        EXPECT_EQ(cy, p.y()) << p.x() << "," << p.y();
    }
    ASSERT_TRUE(LeaveWindowFullScreen(window, 10, 20, 400, 300));
    DrainQueue();
    EXPECT_FALSE(IsWindowFullScreen(window));
    ASSERT_TRUE(GetClientSize(window, width, height));
    EXPECT_EQ(width, 400);
    EXPECT_EQ(height, 300);
    DestroyWindow(window);
}
