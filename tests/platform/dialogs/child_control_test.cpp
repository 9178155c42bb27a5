/*
 * Tests the child-control layer that sits over Qt widgets. Each test makes a captioned parent
 * window whose procedure records command messages, adds controls to it, and then checks the
 * commands received and the Qt widget behind each control, found by its object name. The cases
 * cover placement and click commands, text changes that send no notification, and an edit box that
 * keeps CP932 text byte for byte. They also cover lookup by id and destruction together with the
 * parent, the inputs that creation refuses, and control fonts.
 */
#include "platform/dialogs/child_control.h"

#include "platform/input_script/input_script.h"
#include "platform/text/font_service.h"
#include "platform/windows/window_host.h"

#include "application_end.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>

#include <vector>

namespace {

using namespace platform;

struct Command {
    WindowId window;
    WParam wparam;
    LParam lparam;
};
// Shared by CommandProc and the tests. SetUp clears it so each test sees only its own commands.
std::vector<Command> commands;

// Records only command messages and passes every message on to DefWindowProc, so the window
// otherwise keeps its default handling.
LResult CommandProc(WindowId window, uint32_t message, WParam wparam, LParam lparam)
{
    if (message == kWmCommand) {
        commands.push_back({window, wparam, lparam});
    }
    return DefWindowProc(window, message, wparam, lparam);
}

WindowId MakeParent()
{
    // The class is registered once per process, on the first call. Later parents reuse it, and a
    // failed registration is reported on every call.
    static bool registered = [] {
        WindowClass windowClass;
        windowClass.name = "ControlTestWindow";
        windowClass.proc = CommandProc;
        return RegisterWindowClass(windowClass);
    }();
    EXPECT_TRUE(registered);
    CreateParams params;
    params.className = "ControlTestWindow";
    params.style = kWsVisible | kWsCaption;
    params.width = 200;
    params.height = 100;
    return CreateWindow(params);
}

// Every control gets the same 80 by 30 rectangle at (10, 20), so tests can check placement and aim
// clicks inside it. Callers add style bits such as kEsMultiline.
ControlHandle MakeControl(WindowId parent, ChildKind kind, uint16_t id, const char* text, uint32_t style = 0)
{
    ControlParams params;
    params.kind = kind;
    params.parent = parent;
    params.id = id;
    params.text = text;
    params.style = kWsChild | kWsVisible | style;
    params.exStyle = kWsExClientEdge;
    params.x = 10;
    params.y = 20;
    params.width = 80;
    params.height = 30;
    return CreateControl(params);
}

template <class Widget>
Widget* WidgetOf(ControlHandle control)
{
    for (QWidget* widget : QApplication::allWidgets()) {
        // Matches the object name control-N, where N is the handle. The result is null when no
        // widget matches or the matching one is of another type.
        if (widget->objectName() == QStringLiteral("control-%1").arg(control)) {
            return qobject_cast<Widget*>(widget);
        }
    }
    return nullptr;
}

class ChildControl : public ::testing::Test {
protected:
    void SetUp() override
    {
        commands.clear();
        parent = MakeParent();
        ASSERT_NE(parent, 0u);
    }
    void TearDown() override { DestroyWindow(parent); }

    WindowId parent = 0;
};

TEST_F(ChildControl, ButtonSitsAtItsRectangleAndAClickSendsItsCommand)
{
    ControlHandle button = MakeControl(parent, ChildKind::PushButton, 100, "Update");
    ASSERT_NE(button, 0u);
    auto* widget = WidgetOf<QPushButton>(button);
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->geometry(), QRect(10, 20, 80, 30));
    EXPECT_EQ(widget->text(), QStringLiteral("Update"));
    EXPECT_TRUE(commands.empty());
    // A script click at a client point inside the button lands on it.
    ASSERT_TRUE(SendScriptClick(parent, 50, 35, 0));
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].window, parent);
    // Laid out as a Windows command: the id sits in the low 16 bits and the notification code in
    // the high 16, and lparam carries the control's handle.
    EXPECT_EQ(commands[0].wparam, WParam{100} | (WParam{kBnClicked} << 16));
    EXPECT_EQ(commands[0].lparam, static_cast<LParam>(button));
    // Outside it the click is the window's own.
    ASSERT_TRUE(SendScriptClick(parent, 150, 80, 0));
    EXPECT_EQ(commands.size(), 1u);
}

TEST_F(ChildControl, SettingTextNotifiesNothing)
{
    ControlHandle button = MakeControl(parent, ChildKind::PushButton, 7, "a");
    EXPECT_TRUE(SetControlText(button, "b"));
    EXPECT_TRUE(commands.empty());
    EXPECT_EQ(WidgetOf<QPushButton>(button)->text(), QStringLiteral("b"));
}

TEST_F(ChildControl, EditBoxKeepsItsTextAsGivenAndShowsLines)
{
    ControlHandle edit = MakeControl(parent, ChildKind::Edit, 0xFFFF, "", kEsMultiline | kEsReadOnly);
    ASSERT_NE(edit, 0u);
    // "\x8E\xC0" is a Shift-JIS kanji; tabs and CR LF belong to the text.
    const char* text = "\x8E\xC0\r\n\tTarget : /a\r\n\r\n";
    ASSERT_TRUE(SetControlText(edit, text));
    std::string back;
    ASSERT_TRUE(GetControlText(edit, back));
    // The text comes back byte for byte with CR LF kept, while the widget shows it converted and
    // with bare line feeds.
    EXPECT_EQ(back, text);
    auto* widget = WidgetOf<QPlainTextEdit>(edit);
    ASSERT_NE(widget, nullptr);
    EXPECT_TRUE(widget->isReadOnly());
    EXPECT_EQ(widget->toPlainText(), QString::fromUtf8("\xE5\xAE\x9F\n\tTarget : /a\n\n"));
    // A refused set leaves the earlier text in place, as the read that follows checks.
    EXPECT_FALSE(SetControlText(edit, "\x81"));  // a lone lead byte is no text
    ASSERT_TRUE(GetControlText(edit, back));
    EXPECT_EQ(back, text);
}

TEST_F(ChildControl, ControlsAreFoundByIdAndGoWithTheirWindow)
{
    ControlHandle first = MakeControl(parent, ChildKind::PushButton, 100, "a");
    ControlHandle second = MakeControl(parent, ChildKind::PushButton, 101, "b");
    EXPECT_EQ(FindControl(parent, 100), first);
    EXPECT_EQ(FindControl(parent, 101), second);
    EXPECT_EQ(FindControl(parent, 102), 0u);
    DestroyWindow(parent);
    // Flushes Qt's pending deferred deletions so that widgets scheduled for deletion are gone
    // before the checks run.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(IsControl(first));
    // parent's id is now stale, so looking up a control through it finds nothing.
    EXPECT_EQ(FindControl(parent, 100), 0u);
    EXPECT_FALSE(SetControlText(second, "c"));
}

TEST_F(ChildControl, CreationNeedsALiveParentAndCp932Text)
{
    // Parent 0 is no live window, and a lone lead byte is not CP932 text. Both cases give handle
    // 0.
    EXPECT_EQ(MakeControl(0, ChildKind::PushButton, 1, "a"), 0u);
    EXPECT_EQ(MakeControl(parent, ChildKind::PushButton, 1, "\x81"), 0u);
}

TEST_F(ChildControl, FontTakesTheFaceStandingInForAWindowsFaceAtItsEmHeight)
{
    // "\x82\x6C\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4E": the Windows Gothic face's name.
    const char* face = "\x82\x6C\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4E";
    // The height is passed as -12, and the widget is expected to end up with a 12-pixel font.
    ControlFontHandle font = CreateControlFont(face, -12, 0);
    ASSERT_NE(font, 0u);
    ControlHandle button = MakeControl(parent, ChildKind::PushButton, 1, "a");
    ASSERT_TRUE(SetControlFont(button, font));
    QFont used = WidgetOf<QPushButton>(button)->font();
    EXPECT_EQ(used.pixelSize(), 12);
    // The family must be the one Font::Open picks for the same face, height and flags, so both
    // paths map the face name the same way.
    EXPECT_EQ(used.family().toStdString(), Font::Open(face, -12, 0, 0)->GetFamily());
    EXPECT_TRUE(DeleteControlFont(font));
    // A deleted font handle is refused.
    EXPECT_FALSE(SetControlFont(button, font));
    EXPECT_EQ(WidgetOf<QPushButton>(button)->font().pixelSize(), 12);  // kept after the font went
}

}  // namespace
