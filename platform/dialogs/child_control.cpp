/*
 * Keeps the child controls of dialog windows as Qt widgets in a process-wide table, keyed by
 * handles counted up from 1, so 0 is left to mean failure. Texts come in and go out in CP932. Each
 * control stores its text as given and shows a converted copy. A push button reports clicks to its
 * parent window as a command message. Find drops an entry lazily once its widget has been deleted,
 * and control fonts live in a second table and are applied by handle.
 */
#include "platform/dialogs/child_control.h"

#include "platform/text/codepage.h"
#include "platform/text/font_service.h"
#include "platform/text/qt_convert.h"
#include "platform/windows/app.h"
#include "platform/windows/window_host.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

#include <cmath>
#include <map>

namespace platform {

namespace {

// Windows edit boxes put their tab stops 32 dialog units apart: eight average characters.
constexpr int kTabStopCharacters = 8;

struct Control {
    QPointer<QWidget> widget;
    WindowId parent = 0;
    uint16_t id = 0;
    ChildKind kind = ChildKind::PushButton;
    // The CP932 bytes exactly as last set; GetControlText returns them unchanged.
    std::string text;  // as the program gave it
};

// Plain data made on first use and never destroyed, so no static destructor meets Qt.
struct Controls {
    std::map<ControlHandle, Control> controls;
    std::map<ControlFontHandle, QFont> fonts;
    ControlHandle nextControl = 1;
    ControlFontHandle nextFont = 1;
};

Controls& GetControls()
{
    static Controls* controls = new Controls;
    return *controls;
}

// Null once the control's window has gone.
Control* Find(ControlHandle handle)
{
    auto& controls = GetControls().controls;
    auto it = controls.find(handle);
    if (it == controls.end()) {
        return nullptr;
    }
    // QPointer turns null when the widget is deleted, for example along with its parent window;
    // the stale entry is erased here.
    if (!it->second.widget) {
        controls.erase(it);
        return nullptr;
    }
    return &it->second;
}

// Edit boxes break lines at CR LF; Qt's text widgets at a line feed alone.
QString ToDisplayedText(const std::string& sjis)
{
    QString text = QtFromCp932(sjis);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

void ShowText(Control& control)
{
    // Picked by the widget's actual class, since an edit can be either a QPlainTextEdit or a
    // QLineEdit.
    if (auto* button = qobject_cast<QPushButton*>(control.widget)) {
        button->setText(QtFromCp932(control.text));
    } else if (auto* edit = qobject_cast<QPlainTextEdit*>(control.widget)) {
        edit->setPlainText(ToDisplayedText(control.text));
    } else if (auto* line = qobject_cast<QLineEdit*>(control.widget)) {
        line->setText(ToDisplayedText(control.text));
    }
}

void SetTabStops(QWidget* widget)
{
    if (auto* edit = qobject_cast<QPlainTextEdit*>(widget)) {
        // For example, an average character width of 7 px puts the stops 56 px apart; this is
        // rerun whenever the font changes.
        edit->setTabStopDistance(kTabStopCharacters * QFontMetricsF(edit->font()).averageCharWidth());
    }
}

QWidget* MakeEdit(const ControlParams& params, QWidget* parent)
{
    bool readOnly = (params.style & kEsReadOnly) != 0;
    QFrame* frame = nullptr;
    if (params.style & kEsMultiline) {
        auto* edit = new QPlainTextEdit(parent);
        edit->setReadOnly(readOnly);
        edit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        edit->setVerticalScrollBarPolicy((params.style & kWsVScroll) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        frame = edit;
    } else {
        auto* line = new QLineEdit(parent);
        line->setReadOnly(readOnly);
        // A single-line edit gets only Qt's own frame, turned on by the client-edge style, and
        // keeps the default palette even when it is read-only.
        line->setFrame((params.exStyle & kWsExClientEdge) != 0);
        return line;
    }
    frame->setFrameStyle((params.exStyle & kWsExClientEdge) ? (QFrame::StyledPanel | QFrame::Sunken) : QFrame::NoFrame);
    if (readOnly) {
        // A read-only edit box is drawn on the dialog colour, as the desktop greys it.
        QPalette palette = frame->palette();
        palette.setColor(QPalette::Base, palette.color(QPalette::Button));
        frame->setPalette(palette);
    }
    return frame;
}

}  // namespace

ControlHandle CreateControl(const ControlParams& params)
{
    QWidget* parent = GetWindowWidget(params.parent);
    std::string utf8;
    // Text that does not convert from CP932 is refused before a handle is spent.
    if (!parent || (params.text && !Cp932ToUtf8(params.text, utf8))) {
        return 0;
    }
    Controls& all = GetControls();
    ControlHandle handle = all.nextControl++;
    QWidget* widget = nullptr;
    if (params.kind == ChildKind::PushButton) {
        auto* button = new QPushButton(parent);
        WindowId window = params.parent;
        // The low word is the control id and the high word is the clicked code: id 5 sends 5 |
        // kBnClicked << 16, with the handle as lParam.
        WParam wparam = params.id | (WParam{kBnClicked} << 16);
        // The button is the context object, so the connection ends when the button is deleted.
        QObject::connect(button, &QPushButton::clicked, button,
                         [window, wparam, handle] { SendMessage(window, kWmCommand, wparam, static_cast<LParam>(handle)); });
        widget = button;
    } else {
        widget = MakeEdit(params, parent);
    }
    widget->setObjectName(QStringLiteral("control-%1").arg(handle));
    // Positions are in the client area, which starts below a menu bar.
    int32_t top = GetClientMapping(params.parent).top;
    // Negative sizes are held at 0.
    widget->setGeometry(params.x, params.y + top, std::max(params.width, 0), std::max(params.height, 0));
    SetTabStops(widget);

    Control control;
    control.widget = widget;
    control.parent = params.parent;
    control.id = params.id;
    control.kind = params.kind;
    control.text = params.text ? params.text : "";
    ShowText(control);
    // A child shown before its parent appears with it; a hidden one stays hidden.
    widget->setVisible((params.style & kWsVisible) != 0);
    all.controls.emplace(handle, std::move(control));
    return handle;
}

bool IsControl(ControlHandle control)
{
    return Find(control) != nullptr;
}

ControlHandle FindControl(WindowId parent, uint16_t id)
{
    // Handles are gathered first because Find erases stale entries, which would invalidate a loop
    // over the map.
    std::vector<ControlHandle> handles;
    for (const auto& [handle, control] : GetControls().controls) {
        if (control.parent == parent && control.id == id) {
            handles.push_back(handle);
        }
    }
    for (ControlHandle handle : handles) {
        if (Find(handle)) {
            return handle;
        }
    }
    return 0;
}

bool SetControlText(ControlHandle handle, const char* sjisText)
{
    Control* control = Find(handle);
    std::string utf8;
    // A null text stands for the empty string; text that fails conversion leaves the control
    // unchanged.
    if (!control || !Cp932ToUtf8(sjisText ? sjisText : "", utf8)) {
        return false;
    }
    control->text = sjisText ? sjisText : "";
    ShowText(*control);
    return true;
}

bool GetControlText(ControlHandle handle, std::string& sjisText)
{
    Control* control = Find(handle);
    if (!control) {
        return false;
    }
    sjisText = control->text;
    return true;
}

ControlFontHandle CreateControlFont(const char* sjisFace, int32_t height, int32_t weight)
{
    // Asked at the em size of 100 pixels, so a cell height converts to an em height.
    constexpr int32_t kProbeEm = 100;
    std::unique_ptr<Font> face = Font::Open(sjisFace ? sjisFace : "", -kProbeEm, weight, 0);
    if (!face) {
        return 0;
    }
    EnsureApplication();
    QFont font(QString::fromUtf8(face->GetFamily()));
    // Weights of 700 and above become bold; all others stay normal.
    font.setBold(weight >= 700);
    // A negative height sets the pixel size directly. A positive height is a cell height, scaled
    // by the probe's em over its cell: ascent 88 and descent 24 give cell 112, so height 16
    // becomes 14 pixels. Zero keeps Qt's default size.
    if (height < 0) {
        font.setPixelSize(-height);
    } else if (height > 0) {
        FontMetrics metrics = face->GetMetrics();
        int32_t cell = metrics.ascent + metrics.descent;
        font.setPixelSize(cell > 0 ? std::max(1, static_cast<int>(std::lround(static_cast<double>(height) * kProbeEm / cell))) : height);
    }
    Controls& all = GetControls();
    ControlFontHandle handle = all.nextFont++;
    all.fonts.emplace(handle, font);
    return handle;
}

bool DeleteControlFont(ControlFontHandle font)
{
    // False when the handle is unknown; widgets already given the font keep their own QFont.
    return GetControls().fonts.erase(font) != 0;
}

bool SetControlFont(ControlHandle handle, ControlFontHandle font)
{
    Control* control = Find(handle);
    auto& fonts = GetControls().fonts;
    auto it = fonts.find(font);
    if (!control || it == fonts.end()) {
        return false;
    }
    control->widget->setFont(it->second);
    // The stops are recomputed because they depend on the new font's average character width.
    SetTabStops(control->widget);
    return true;
}

uint32_t GetButtonFaceColor()
{
    EnsureApplication();
    // Drops the alpha byte, leaving 0xRRGGBB.
    return QApplication::palette().color(QPalette::Button).rgb() & 0xFFFFFFu;
}

}  // namespace platform
