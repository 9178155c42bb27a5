#include "environment_variable.h"
#include "fresh_process_test.h"
#include "platform/dialogs/message_box.h"
#include "platform/input_script/input_script.h"
#include "platform/windows/accelerator.h"
#include "platform/windows/app.h"
#include "platform/windows/full_screen.h"
#include "platform/windows/menu.h"
#include "platform/windows/message_loop.h"
#include "platform/windows/pointer.h"
#include "platform/windows/virtual_keys.h"
#include "platform/windows/window_host.h"
#include "socket_stand_in.h"
#include "xvfb_display.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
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

// The owner of a strip, as a full-screen window is: it shows the strip while the pointer is in
// its top rows and hides it elsewhere.
WindowId ownedStrip = 0;

LResult OwnerProc(WindowId window, uint32_t message, WParam wparam, LParam lparam)
{
    received.push_back(Message{window, message, wparam, lparam});
    if (message >= kWmMouseMove && message <= kWmMouseWheel && ownedStrip != 0) {
        const int32_t y = static_cast<int16_t>(HighWord(static_cast<uintptr_t>(lparam)));
        ShowWindow(ownedStrip, y < GetMenuBarHeight() ? kSwShow : kSwHide);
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

bool Told(uint32_t message, WindowId window = 0)
{
    return std::any_of(received.begin(), received.end(), [message, window](const Message& m) {
        return m.message == message && (window == 0 || m.window == window);
    });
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

// A bar of two menus, "File" and "View".
MenuId MakeBarOfTwo()
{
    MenuId popup = 0;
    MenuId bar = MakeBar(popup);
    MenuId view = CreatePopupMenu();
    EXPECT_TRUE(AppendMenuItem(view, 15, "Auto"));
    EXPECT_TRUE(AppendMenuPopup(bar, view, "View"));
    return bar;
}

// Gives the strip the focus, as the click on its bar does, and opens the bar's menu at the index.
QMenu* OpenStripMenu(WindowId strip, int index)
{
    QWidget* widget = GetWindowWidget(strip);
    widget->activateWindow();
    widget->setFocus(Qt::MouseFocusReason);
    DrainQueue();
    auto* qbar = widget->findChild<QMenuBar*>();
    if (!qbar || !widget->hasFocus()) {
        return nullptr;
    }
    QAction* title = qbar->actions()[index];
    qbar->setActiveAction(title);
    DrainQueue();
    return title->menu();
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

// On the X platform a bar may go native: Qt asks the session bus for a global menu service as
// the bar is constructed, and on a bus that takes the connection and never answers it waits for
// ever. Made in a process of its own (the application starts once per process) on a display of
// its own; the bus is named once Qt has started, past the application's own look at the bus.
// Hidden windows only: the first window shown asks the bus for the accessibility service.
int MakeBarsOnX()
{
    // What the process ends with when the bars are still being made after a generous bound.
    constexpr int kHung = 9;
    XvfbDisplay display;
    if (display.Name().empty()) {
        return 2;
    }
    std::mutex lock;
    std::condition_variable doneChanged;
    bool done = false;
    std::thread watchdog([&] {
        std::unique_lock guard(lock);
        if (!doneChanged.wait_for(guard, std::chrono::seconds(60), [&done] { return done; })) {
            display.End(SIGKILL);
            std::_Exit(kHung);
        }
    });
    int status = 0;
    {
        const EnvironmentVariable qpa("QT_QPA_PLATFORM", "xcb");
        const EnvironmentVariable x("DISPLAY", display.Name().c_str());
        EnsureApplication();
        SocketStandIn bus;
        const EnvironmentVariable address("DBUS_SESSION_BUS_ADDRESS", bus.Address().c_str());
        const int32_t height = GetMenuBarHeight();
        const WindowId window = MakeWindowOfClass("MenuOnXWindow", &KeepingProc, kWsCaption, 320, 200 + height);
        MenuId popup = 0;
        const MenuId bar = MakeBar(popup);
        status = window != 0 && SetMenu(window, bar) ? 0 : 3;
        if (bus.Connections() != 0) {
            status = 1;
        }
        DestroyWindow(window);
        ShutdownApplication();
    }
    {
        std::lock_guard guard(lock);
        done = true;
    }
    doneChanged.notify_all();
    watchdog.join();
    return status;
}

using MenuFresh = FreshProcessTest;

TEST_F(MenuFresh, BarsOnXAskNothingOfTheSessionBus)
{
    if (XvfbDisplay::FindProgram("Xvfb").empty()) {
        GTEST_SKIP() << "Xvfb is not installed";
    }
    EXPECT_EXIT(std::exit(MakeBarsOnX()), ::testing::ExitedWithCode(0), "");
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

// A strip laid over the top of its window, a child of it: Escape closes the menu its bar opened
// and leaves the keys in the bar; as the strip then hides, they go back to the window, never to
// a hidden bar.
TEST(Menu, ChildStripThatHidesGivesItsWindowTheKeysBack)
{
    WindowId owner = MakeWindow(320, 200);
    WindowId strip = MakeWindowOfClass("MenuTestStrip", &StripProc, kWsVisible | kWsChild, 320, GetMenuBarHeight(), owner);
    MenuId popup = 0;
    MenuId bar = MakeBar(popup);
    ASSERT_TRUE(SetMenu(strip, bar));
    QWidget* window = GetWindowWidget(owner);
    window->activateWindow();
    DrainQueue();
    auto* qbar = GetWindowWidget(strip)->findChild<QMenuBar*>();
    ASSERT_NE(qbar, nullptr);
    QMenu* file = qbar->actions()[0]->menu();
    qbar->setActiveAction(qbar->actions()[0]);
    DrainQueue();
    ASSERT_TRUE(file->isVisible());
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(file, &escape);
    DrainQueue();
    ASSERT_TRUE(qbar->hasFocus());

    ShowWindow(strip, kSwHide);
    DrainQueue();
    EXPECT_EQ(QApplication::focusWidget(), window);
    received.clear();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(QApplication::focusWidget(), &press);
    DrainQueue();
    EXPECT_TRUE(Told(kWmKeyDown, owner));
    DestroyMenu(bar);
    DestroyWindow(owner);
    DrainQueue();
}

// The strip's menu closes, by Escape or by a click beside it, with the pointer below the strip:
// the window under the pointer hears where the pointer is at once, as a window does when a menu
// lets the pointer go, and the owner hides the strip. With the pointer on the strip, or with the
// bar's next menu open in its place, the strip stays.
TEST(Menu, StripHidesAsItsMenuClosesAwayFromIt)
{
    enum class Close { Escape, ClickBeside, NextMenu };
    struct Case {
        const char* name;
        Close close;
        bool pointerOnStrip;
        bool shown;
    };
    const Case cases[] = {
        {"Escape, pointer below", Close::Escape, false, false},
        {"click below", Close::ClickBeside, false, false},
        {"Escape, pointer on the strip", Close::Escape, true, true},
        {"the next menu by key, pointer below", Close::NextMenu, false, true},
    };
    const int32_t barHeight = GetMenuBarHeight();
    int32_t pointerX = 0, pointerY = 0;
    GetCursorPos(pointerX, pointerY);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WindowId owner = MakeWindowOfClass("MenuTestOwner", &OwnerProc, kWsVisible | kWsPopup, 320, 200);
        WindowId strip = MakeStrip(owner, 320, barHeight);
        MenuId bar = MakeBarOfTwo();
        ASSERT_TRUE(SetMenu(strip, bar));
        ownedStrip = strip;
        QMenu* menu = OpenStripMenu(strip, 0);
        ASSERT_NE(menu, nullptr);
        // The open menu takes the pointer: the owner hears nothing of the move.
        const QPoint pointer(300, c.pointerOnStrip ? barHeight / 2 : 150);
        SetCursorPos(pointer.x(), pointer.y());
        DrainQueue();
        ASSERT_TRUE(menu->isVisible());
        ASSERT_TRUE(IsWindowVisible(strip));

        received.clear();
        if (c.close == Close::ClickBeside) {
            QMouseEvent press(QEvent::MouseButtonPress, QPointF(menu->mapFromGlobal(pointer)), QPointF(pointer),
                              Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(menu, &press);
        } else {
            QKeyEvent key(QEvent::KeyPress, c.close == Close::Escape ? Qt::Key_Escape : Qt::Key_Right,
                          Qt::NoModifier);
            QCoreApplication::sendEvent(menu, &key);
        }
        DrainQueue();
        EXPECT_FALSE(menu->isVisible());
        QWidget* open = QApplication::activePopupWidget();
        EXPECT_EQ(open != nullptr, c.close == Close::NextMenu);
        EXPECT_EQ(IsWindowVisible(strip), c.shown);
        if (!c.pointerOnStrip) {
            EXPECT_EQ(Told(kWmMouseMove, owner), !c.shown) << "the owner hears of the pointer when no menu is open";
        }

        if (open) {
            open->close();
        }
        ownedStrip = 0;
        DestroyMenu(bar);
        DestroyWindow(owner);
        DrainQueue();
    }
    SetCursorPos(pointerX, pointerY);
    DrainQueue();
}

// The focus moves to the strip's owner while the strip's menu is open (the program activates its
// main window): the strip has lost it, and its menu closes, as menus do on Windows when their
// window loses the focus.
TEST(Menu, FocusMovingToTheOwnerUnderAnOpenMenuIsTheStripsLoss)
{
    WindowId owner = MakeWindow(320, 200);
    WindowId strip = MakeStrip(owner, 320, GetMenuBarHeight());
    MenuId bar = MakeBarOfTwo();
    ASSERT_TRUE(SetMenu(strip, bar));
    QMenu* menu = OpenStripMenu(strip, 1);
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->isVisible());

    received.clear();
    GetWindowWidget(owner)->activateWindow();
    DrainQueue();
    EXPECT_TRUE(Told(kWmKillFocus, strip));
    EXPECT_FALSE(IsWindowVisible(strip));
    EXPECT_FALSE(menu->isVisible());
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    DestroyMenu(bar);
    DestroyWindow(owner);
    DrainQueue();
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
