#include "platform/windows/window_host.h"

#include "platform/files/file_system.h"
#include "platform/text/codepage.h"
#include "platform/text/qt_convert.h"
#include "platform/windows/app.h"
#include "platform/windows/message_loop.h"
#include "platform/windows/pointer.h"
#include "platform/windows/program_icon.h"
#include "platform/windows/virtual_keys.h"

#include <QApplication>
#include <QBuffer>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QRegion>
#include <QScreen>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

namespace platform {

namespace {

class HostWidget;

struct ClassEntry {
    uint32_t style = 0;
    bool arrowCursor = false;
    bool hasBackground = false;
    uint32_t background = 0;
    WindowProc proc = nullptr;
    std::string icon;  // "" for none
};

struct WindowRecord {
    WindowProc proc = nullptr;
    uintptr_t userData = 0;
    WindowId parent = 0;
    uint32_t style = 0;
    uintptr_t menu = 0;
    bool hasBackground = false;
    uint32_t background = 0;
    bool shown = false;        // the window's own visible bit
    bool needsPaint = false;
    bool destroying = false;
    QImage frame;              // the pixels the window shows, from the client area's corner, in
                               // the window system's order (Format_RGB32)
    bool frameRenewed = false; // made anew since it was last painted
    uint64_t frameStamp = 0;   // changes with every change of the frame
    ClientMapping mapping;
    HostWidget* widget = nullptr;
};

// Plain data, made on first use; the widgets it points to are deleted by DiscardAllWindows.
struct Host {
    std::map<std::string, ClassEntry> classes;
    std::map<WindowId, WindowRecord> windows;
    WindowId nextId = 1;
    std::array<bool, 256> keys{};
};

Host& GetHost()
{
    static Host* host = new Host;
    return *host;
}

// Valid until the window's record is erased: look the window up again after sending a message.
WindowRecord* Find(WindowId window)
{
    auto& windows = GetHost().windows;
    auto it = windows.find(window);
    return it == windows.end() ? nullptr : &it->second;
}

// The window itself, or the first of its parents that is no child window.
WindowId TopLevelOf(WindowId window)
{
    for (WindowRecord* record = Find(window); record && (record->style & kWsChild) && record->parent;
         record = Find(window)) {
        window = record->parent;
    }
    return window;
}

// The client area's rectangle in widget pixels, and points between the two.
QRect ClientRect(const WindowRecord& record);
QSize ClientSizeOf(const WindowRecord& record);
QPoint WidgetToClient(const WindowRecord& record, QPoint at);
QPoint ClientToWidget(const WindowRecord& record, QPoint at);

bool IsScaled(const WindowRecord& record)
{
    return record.mapping.scaledWidth > 0 && record.mapping.scaledHeight > 0;
}

// Where the window's picture lies in the widget: the client area when it is scaled to fit, else
// its own size at the client area's corner.
QRect PictureRect(const WindowRecord& record);

WParam MouseFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    WParam flags = 0;
    flags |= (buttons & Qt::LeftButton) ? kMkLButton : 0;
    flags |= (buttons & Qt::RightButton) ? kMkRButton : 0;
    flags |= (buttons & Qt::MiddleButton) ? kMkMButton : 0;
    flags |= (modifiers & Qt::ShiftModifier) ? kMkShift : 0;
    flags |= (modifiers & Qt::ControlModifier) ? kMkControl : 0;
    return flags;
}

QImage PackedToImage(const uint8_t* pixels, int32_t width, int32_t height, int64_t stride)
{
    QImage image(width, height, QImage::Format_BGR888);
    if (image.isNull()) {
        return image;
    }
    // QImage pads its rows to 4 bytes; the source rows are stride bytes apart.
    size_t rowBytes = static_cast<size_t>(width) * 3;
    for (int32_t y = 0; y < height; ++y) {
        std::memcpy(image.scanLine(y), pixels + y * stride, rowBytes);
    }
    return image;
}

class HostWidget final : public QWidget {
public:
    HostWidget(WindowId id, QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags), id(id)
    {
        setObjectName(QStringLiteral("window-%1").arg(id));
        setAttribute(Qt::WA_OpaquePaintEvent);
        setMouseTracking(true);
        setFocusPolicy(Qt::StrongFocus);
    }

    // Set while a presentation repaints the widget, and while a paint event runs the window
    // procedure: neither may ask the window procedure or Qt for another paint.
    bool presenting = false;
    bool painting = false;

    // The window's procedure hears of every change of whether the window system's keyboard
    // focus is in this window: Qt's own active window can stay empty after the native window
    // was made anew (full screen and back) while the focus never left it.
    void TellActivation()
    {
        bool now = isWindow() && isVisible() && windowHandle() && QGuiApplication::focusWindow() == windowHandle();
        if (now != activeTold) {
            activeTold = now;
            SendMessage(id, kWmActivate, now ? kWaActive : kWaInactive, 0);
        }
        if (now || !isWindow()) {
            return;
        }
        // Nor has an inactive window the focus, though Qt tells the window nothing when its menu
        // bar held the keyboard as the window system took the focus away. An open menu may hold
        // the window system's focus itself, which leaves the window its focus; when another
        // window of the program takes it instead, the window has lost it, and its menus close, as
        // menus on Windows do when their window loses the focus.
        const QWindow* focus = QGuiApplication::focusWindow();
        if (QApplication::activePopupWidget() && (!focus || focus->type() == Qt::Popup)) {
            return;
        }
        CloseOwnMenus();
        TellFocus(false);
    }

    // Where the pointer is, as a mouse move, though it has not moved.
    void PostPointerAt(QPoint global)
    {
        PostMouseAt(kWmMouseMove, mapFromGlobal(global),
                    MouseFlags(QGuiApplication::mouseButtons(), QGuiApplication::keyboardModifiers()));
    }

protected:
    // Tab is a key of the game, not a focus move.
    bool focusNextPrevChild(bool) override { return false; }

    void closeEvent(QCloseEvent* event) override
    {
        event->ignore();
        PostMessage(id, kWmClose, 0, 0);
    }

    void paintEvent(QPaintEvent* event) override
    {
        if (!presenting) {
            // The window system wants the window drawn: the window procedure paints it.
            if (WindowRecord* record = Find(id)) {
                record->needsPaint = true;
                painting = true;
                SendMessage(id, kWmPaint, 0, 0);
                painting = false;
            }
        }
        // Only the part asked for: the picture where it lies, black around it.
        QPainter painter(this);
        const QRect asked = event->rect();
        WindowRecord* record = Find(id);
        if (!record || record->frame.isNull()) {
            painter.fillRect(asked, Qt::black);
            return;
        }
        record->frameRenewed = false;
        const QRect picture = PictureRect(*record);
        for (const QRect& bar : QRegion(asked).subtracted(picture)) {
            painter.fillRect(bar, Qt::black);
        }
        if (IsScaled(*record)) {
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(picture, record->frame);
        } else {
            const QRect part = asked & picture;
            painter.drawImage(part.topLeft(), record->frame, part.translated(-picture.topLeft()));
        }
    }

    void resizeEvent(QResizeEvent*) override
    {
        WParam kind = isMaximized() ? kSizeMaximized : (isMinimized() ? kSizeMinimized : kSizeRestored);
        SendMessage(id, kWmSize, kind, MakeLParam(width(), height()));
    }

    void showEvent(QShowEvent*) override { TellActivation(); }
    void hideEvent(QHideEvent*) override { TellActivation(); }

    void changeEvent(QEvent* event) override
    {
        QWidget::changeEvent(event);
        if (event->type() == QEvent::ActivationChange) {
            TellActivation();
        } else if (event->type() == QEvent::WindowStateChange && (isMaximized() || isMinimized())) {
            // A maximise from the window manager arrives as a size message, as the game expects.
            SendMessage(id, kWmSize, isMaximized() ? kSizeMaximized : kSizeMinimized, MakeLParam(width(), height()));
        }
    }

    // A menu takes the keyboard while it is open, and the menu bar while keys move through it,
    // but the window keeps its focus, as on Windows, where menus never take it: Qt's moves of
    // the focus into them and back are not the window's.
    void focusInEvent(QFocusEvent*) override { TellFocus(true); }

    void focusOutEvent(QFocusEvent* event) override
    {
        // Key releases that happen elsewhere never reach this window.
        GetHost().keys.fill(false);
        if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::MenuBarFocusReason) {
            TellFocus(false);
        }
    }

    void keyPressEvent(QKeyEvent* event) override { PostKey(event, true); }
    void keyReleaseEvent(QKeyEvent* event) override { PostKey(event, false); }

    void mousePressEvent(QMouseEvent* event) override { PostButton(event, true); }
    // Window classes here take no double clicks: the second click is one more button press.
    void mouseDoubleClickEvent(QMouseEvent* event) override { PostButton(event, true); }
    void mouseReleaseEvent(QMouseEvent* event) override { PostButton(event, false); }
    void mouseMoveEvent(QMouseEvent* event) override { PostMouse(kWmMouseMove, event); }

    void wheelEvent(QWheelEvent* event) override
    {
        // Fine-grained wheels and touchpads report fractions of a step; whole steps go out.
        wheelRemainder += event->angleDelta().y();
        QPoint at = MapToClient(event->position().toPoint());
        WParam flags = MouseFlags(event->buttons(), event->modifiers());
        while (std::abs(wheelRemainder) >= kWheelStep) {
            int32_t step = wheelRemainder > 0 ? kWheelStep : -kWheelStep;
            wheelRemainder -= step;
            WParam delta = static_cast<uint16_t>(static_cast<int16_t>(step));
            PostMessage(id, kWmMouseWheel, flags | (delta << 16), MakeLParam(at.x(), at.y()));
        }
    }

private:
    // The open menus that belong to this window, the innermost first.
    void CloseOwnMenus()
    {
        QWidget* popup = QApplication::activePopupWidget();
        while (popup && Owns(popup)) {
            popup->close();
            QWidget* next = QApplication::activePopupWidget();
            if (next == popup) {
                break;
            }
            popup = next;
        }
    }

    // Whether a menu opened from this window, through the menus it opened from: each menu is a
    // window of its own. Owned windows are the widgets' children too, so the walk ends at the
    // first window that is no menu.
    bool Owns(const QWidget* popup) const
    {
        while (popup && popup->windowType() == Qt::Popup) {
            popup = popup->parentWidget() ? popup->parentWidget()->window() : nullptr;
        }
        return popup == this;
    }

    void TellFocus(bool now)
    {
        if (now != focusTold) {
            focusTold = now;
            SendMessage(id, now ? kWmSetFocus : kWmKillFocus, 0, 0);
        }
    }

    void PostKey(QKeyEvent* event, bool down)
    {
        uint32_t key = VirtualKeyFromQt(event->key(), (event->modifiers() & Qt::KeypadModifier) != 0);
        if (key == 0) {
            event->ignore();
            return;
        }
        if (!down && event->isAutoRepeat()) {
            return;  // Qt pairs every repeated press with a release; the key is still down
        }
        GetHost().keys[key] = down;
        bool alt = (event->modifiers() & Qt::AltModifier) != 0 || key == kVkMenu;
        LParam bits = 1;  // repeat count
        bits |= alt ? kKeyAltDown : 0;
        bits |= (event->modifiers() & Qt::ShiftModifier) ? kKeyShiftHeld : 0;
        bits |= (event->modifiers() & Qt::ControlModifier) ? kKeyControlHeld : 0;
        if (down) {
            bits |= event->isAutoRepeat() ? kKeyWasDown : 0;
        } else {
            bits |= kKeyWasDown | kKeyReleased;
        }
        uint32_t message = alt ? (down ? kWmSysKeyDown : kWmSysKeyUp) : (down ? kWmKeyDown : kWmKeyUp);
        PostMessage(id, message, key, bits);
    }

    QPoint MapToClient(QPoint at) const
    {
        WindowRecord* record = Find(id);
        return record ? WidgetToClient(*record, at) : at;
    }

    void PostMouse(uint32_t message, QMouseEvent* event)
    {
        QPoint global = event->globalPosition().toPoint();
        NotePointerEvent(global.x(), global.y());
        PostMouseAt(message, event->position().toPoint(), MouseFlags(event->buttons(), event->modifiers()));
    }

    void PostMouseAt(uint32_t message, QPoint local, WParam flags)
    {
        QPoint at = MapToClient(local);
        PostMessage(id, message, flags, MakeLParam(at.x(), at.y()));
    }

    void PostButton(QMouseEvent* event, bool down)
    {
        switch (event->button()) {
        case Qt::LeftButton: PostMouse(down ? kWmLButtonDown : kWmLButtonUp, event); break;
        case Qt::RightButton: PostMouse(down ? kWmRButtonDown : kWmRButtonUp, event); break;
        case Qt::MiddleButton: PostMouse(down ? kWmMButtonDown : kWmMButtonUp, event); break;
        default: event->ignore(); break;
        }
    }

    const WindowId id;
    int32_t wheelRemainder = 0;
    bool activeTold = false;  // the states the procedure was last told
    bool focusTold = false;
};

QRect ClientRect(const WindowRecord& record)
{
    QSize size = record.widget->size();
    const ClientMapping& m = record.mapping;
    int32_t top = std::clamp(m.top, 0, size.height());
    int32_t width = size.width();
    int32_t height = size.height() - top;
    if (m.scaledWidth <= 0 || m.scaledHeight <= 0 || width <= 0 || height <= 0) {
        return QRect(0, top, width, height);
    }
    // The largest size of the client's proportions that fits, in 64 bits against overflow.
    int64_t fitWidth = width;
    int64_t fitHeight = int64_t{m.scaledHeight} * width / m.scaledWidth;
    if (fitHeight > height) {
        fitHeight = height;
        fitWidth = int64_t{m.scaledWidth} * height / m.scaledHeight;
    }
    return QRect(static_cast<int>((width - fitWidth) / 2), static_cast<int>(top + (height - fitHeight) / 2),
                 static_cast<int>(fitWidth), static_cast<int>(fitHeight));
}

QRect PictureRect(const WindowRecord& record)
{
    QRect client = ClientRect(record);
    return IsScaled(record) ? client : QRect(client.topLeft(), record.frame.size());
}

// Paints a rectangle of the picture now, unless the window is hidden; inside the paint of
// another part (a window procedure drawing while it paints), right after it. A renewed picture is
// painted whole, with whatever lies around it.
void PaintPicture(WindowRecord& record, const QRect& changed)
{
    HostWidget* widget = record.widget;
    if (!widget->isVisible()) {
        return;
    }
    QRect area;
    if (record.frameRenewed) {
        area = widget->rect();
    } else if (IsScaled(record)) {
        // Smooth scaling reads a pixel beyond each side of the part.
        QRect scaled(ClientToWidget(record, changed.topLeft()),
                     ClientToWidget(record, changed.bottomRight() + QPoint(1, 1)));
        area = scaled.adjusted(-2, -2, 2, 2) & PictureRect(record);
    } else {
        area = changed.translated(PictureRect(record).topLeft());
    }
    if (area.isEmpty()) {
        return;
    }
    if (widget->painting) {
        // Asked from the paint itself, Qt would drop it with the paint's own dirty region.
        QMetaObject::invokeMethod(widget, [widget, area] { widget->update(area); }, Qt::QueuedConnection);
        return;
    }
    widget->presenting = true;
    widget->repaint(area);
    widget->presenting = false;
}

QSize ClientSizeOf(const WindowRecord& record)
{
    const ClientMapping& m = record.mapping;
    if (m.scaledWidth > 0 && m.scaledHeight > 0) {
        return QSize(m.scaledWidth, m.scaledHeight);
    }
    return ClientRect(record).size();
}

QPoint WidgetToClient(const WindowRecord& record, QPoint at)
{
    QRect rect = ClientRect(record);
    QSize size = ClientSizeOf(record);
    if (rect.width() <= 0 || rect.height() <= 0) {
        return at - rect.topLeft();
    }
    return QPoint(static_cast<int>(int64_t{at.x() - rect.x()} * size.width() / rect.width()),
                  static_cast<int>(int64_t{at.y() - rect.y()} * size.height() / rect.height()));
}

QPoint ClientToWidget(const WindowRecord& record, QPoint at)
{
    QRect rect = ClientRect(record);
    QSize size = ClientSizeOf(record);
    if (size.width() <= 0 || size.height() <= 0) {
        return at + rect.topLeft();
    }
    return QPoint(rect.x() + static_cast<int>(int64_t{at.x()} * rect.width() / size.width()),
                  rect.y() + static_cast<int>(int64_t{at.y()} * rect.height() / size.height()));
}

// Every top-level window is told when the window system moves the keyboard focus, once per
// application object.
void FollowFocus()
{
    static QCoreApplication* following = nullptr;
    if (following == QCoreApplication::instance()) {
        return;
    }
    following = QCoreApplication::instance();
    QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, qGuiApp, [] {
        // A procedure may destroy windows while it is told.
        for (WindowId id : ListTopLevelWindows()) {
            if (WindowRecord* record = Find(id)) {
                record->widget->TellActivation();
            }
        }
    });
}

// A pop-up without a caption has no frame; with one it is a titled window like any other.
bool IsBareWindow(uint32_t style)
{
    return (style & kWsPopup) && (style & kWsCaption) != kWsCaption;
}

Qt::WindowFlags FlagsForStyle(uint32_t style, uint32_t exStyle, bool owned)
{
    if (style & kWsChild) {
        return Qt::Widget;
    }
    Qt::WindowFlags flags = Qt::Window;
    if (IsBareWindow(style)) {
        flags |= Qt::FramelessWindowHint;
        if (owned) {
            flags |= Qt::Tool;  // stays above its owner, no task-bar entry of its own
        }
    } else {
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        flags |= (style & kWsSysMenu) ? Qt::WindowCloseButtonHint : Qt::WindowFlags();
        flags |= (style & kWsMinimizeBox) ? Qt::WindowMinimizeButtonHint : Qt::WindowFlags();
        flags |= (style & kWsMaximizeBox) ? Qt::WindowMaximizeButtonHint : Qt::WindowFlags();
    }
    if (exStyle & kWsExTopmost) {
        flags |= Qt::WindowStaysOnTopHint;
    }
    return flags;
}

}  // namespace

bool RegisterWindowClass(const WindowClass& windowClass)
{
    if (!windowClass.name || !windowClass.proc || IsWindowClassRegistered(windowClass.name)) {
        return false;
    }
    ClassEntry entry;
    entry.style = windowClass.style;
    entry.arrowCursor = windowClass.arrowCursor;
    entry.hasBackground = windowClass.hasBackground;
    entry.background = windowClass.background;
    entry.proc = windowClass.proc;
    entry.icon = windowClass.icon ? windowClass.icon : "";
    GetHost().classes.emplace(windowClass.name, entry);
    return true;
}

bool IsWindowClassRegistered(const char* name)
{
    return name && GetHost().classes.count(name) != 0;
}

WindowId CreateWindow(const CreateParams& params)
{
    Host& host = GetHost();
    if (!params.className) {
        return 0;
    }
    auto found = host.classes.find(params.className);
    if (found == host.classes.end()) {
        return 0;
    }
    const ClassEntry& entry = found->second;
    WindowRecord* parent = params.parent ? Find(params.parent) : nullptr;
    if ((params.parent && !parent) || ((params.style & kWsChild) && !parent)) {
        return 0;
    }
    std::string title;
    if (params.title && !Cp932ToUtf8(params.title, title)) {
        return 0;
    }
    EnsureApplication();
    FollowFocus();

    WindowId id = host.nextId++;
    auto* widget = new HostWidget(id, parent ? parent->widget : nullptr,
                                  FlagsForStyle(params.style, params.exStyle, parent != nullptr));
    // The rectangle is the client area: the window manager draws any frame around it.
    widget->setGeometry(params.x, params.y, std::max(params.width, 0), std::max(params.height, 0));
    if (!(params.style & (kWsChild | kWsThickFrame)) && !IsBareWindow(params.style)) {
        widget->setFixedSize(widget->size());
    }
    if (params.style & kWsChild) {
        widget->hide();  // a child shows only when asked, not with its parent
    }
    widget->setWindowTitle(QString::fromUtf8(title));
    if (entry.arrowCursor) {
        widget->setCursor(Qt::ArrowCursor);
    }
    if (!entry.icon.empty()) {
        widget->setWindowIcon(LoadProgramIcon(entry.icon.c_str()));
    }

    WindowRecord record;
    record.proc = entry.proc;
    record.parent = params.parent;
    record.style = params.style;
    record.menu = params.menu;
    record.hasBackground = entry.hasBackground;
    record.background = entry.background;
    record.widget = widget;
    host.windows.emplace(id, std::move(record));

    if (SendMessage(id, kWmCreate, 0, 0) == -1) {
        DestroyWindow(id);
        return 0;
    }
    if (!IsWindow(id)) {
        return 0;  // the creation handler destroyed its own window
    }
    if (params.style & kWsVisible) {
        ShowWindow(id, kSwShow);
    }
    return id;
}

bool DestroyWindow(WindowId window)
{
    WindowRecord* record = Find(window);
    if (!record || record->destroying) {
        return false;
    }
    record->destroying = true;
    SendMessage(window, kWmDestroy, 0, 0);
    std::vector<WindowId> dependents;
    for (const auto& [id, other] : GetHost().windows) {
        if (other.parent == window) {
            dependents.push_back(id);
        }
    }
    for (WindowId id : dependents) {
        DestroyWindow(id);
    }
    record = Find(window);
    HostWidget* widget = record->widget;
    GetHost().windows.erase(window);
    RemoveQueuedMessages(window);
    // The widget may be running the event handler that led here: it goes at the next pump.
    widget->hide();
    widget->deleteLater();
    return true;
}

bool IsWindow(WindowId window)
{
    return Find(window) != nullptr;
}

LResult SendMessage(WindowId window, uint32_t message, WParam wparam, LParam lparam)
{
    WindowRecord* record = Find(window);
    if (!record || !record->proc) {
        return 0;
    }
    WindowProc proc = record->proc;
    return proc(window, message, wparam, lparam);
}

LResult DefWindowProc(WindowId window, uint32_t message, WParam wparam, LParam)
{
    switch (message) {
    case kWmClose:
        DestroyWindow(window);
        return 0;
    case kWmSysKeyDown:
        if (wparam == kVkF4) {
            PostMessage(TopLevelOf(window), kWmSysCommand, kScClose, 0);
        }
        return 0;
    case kWmSysCommand:
        if ((wparam & 0xFFF0) == kScClose) {
            SendMessage(window, kWmClose, 0, 0);
        }
        return 0;
    case kWmPaint:
        BeginPaint(window);
        return 0;
    case kWmEraseBkgnd: {
        WindowRecord* record = Find(static_cast<WindowId>(wparam));
        if (!record || !record->hasBackground) {
            return 0;
        }
        QImage image(record->widget->size(), QImage::Format_RGB32);
        image.fill(QColor::fromRgb(static_cast<QRgb>(record->background)));
        record->frame = image;
        record->frameRenewed = true;
        ++record->frameStamp;
        return 1;
    }
    default:
        return 0;
    }
}

uintptr_t GetWindowUserData(WindowId window)
{
    WindowRecord* record = Find(window);
    return record ? record->userData : 0;
}

void SetWindowUserData(WindowId window, uintptr_t data)
{
    if (WindowRecord* record = Find(window)) {
        record->userData = data;
    }
}

WindowProc GetWindowProc(WindowId window)
{
    WindowRecord* record = Find(window);
    return record ? record->proc : nullptr;
}

void SetWindowProc(WindowId window, WindowProc proc)
{
    if (WindowRecord* record = Find(window)) {
        record->proc = proc;
    }
}

uintptr_t GetWindowMenu(WindowId window)
{
    WindowRecord* record = Find(window);
    return record ? record->menu : 0;
}

bool ShowWindow(WindowId window, int32_t command)
{
    WindowRecord* record = Find(window);
    if (!record) {
        return false;
    }
    bool was = record->shown;
    bool show = command != kSwHide;
    if (show == was) {
        return was;
    }
    SendMessage(window, kWmShowWindow, show ? 1 : 0, 0);
    record = Find(window);
    if (!record) {
        return was;
    }
    record->shown = show;
    QWidget* widget = record->widget;
    if (show) {
        record->needsPaint = true;
        widget->show();
        return was;
    }
    // A child that goes with the keyboard inside it (a menu bar that keys move through) leaves
    // the keyboard to its window, not to a hidden widget.
    if (!widget->isWindow() && widget->isAncestorOf(QApplication::focusWidget())) {
        widget->window()->setFocus(Qt::OtherFocusReason);
    }
    widget->hide();
    return was;
}

bool IsWindowVisible(WindowId window)
{
    for (WindowRecord* record = Find(window); record; record = Find(record->parent)) {
        if (!record->shown) {
            return false;
        }
        if (!(record->style & kWsChild)) {
            return true;  // an owner's visibility does not matter
        }
    }
    return false;
}

bool UpdateWindow(WindowId window)
{
    WindowRecord* record = Find(window);
    if (!record) {
        return false;
    }
    if (record->needsPaint && IsWindowVisible(window)) {
        SendMessage(window, kWmPaint, 0, 0);
    }
    return true;
}

bool SetWindowText(WindowId window, const char* sjisTitle)
{
    WindowRecord* record = Find(window);
    std::string title;
    if (!record || !Cp932ToUtf8(sjisTitle ? sjisTitle : "", title)) {
        return false;
    }
    record->widget->setWindowTitle(QString::fromUtf8(title));
    return true;
}

bool GetClientSize(WindowId window, int32_t& width, int32_t& height)
{
    WindowRecord* record = Find(window);
    if (!record) {
        return false;
    }
    QSize size = ClientSizeOf(*record);
    width = size.width();
    height = size.height();
    return true;
}

bool SetClientMapping(WindowId window, const ClientMapping& mapping)
{
    WindowRecord* record = Find(window);
    if (!record) {
        return false;
    }
    record->mapping = mapping;
    record->widget->update();
    return true;
}

ClientMapping GetClientMapping(WindowId window)
{
    WindowRecord* record = Find(window);
    return record ? record->mapping : ClientMapping{};
}

bool ClientToScreen(WindowId window, int32_t& x, int32_t& y)
{
    WindowRecord* record = Find(window);
    if (!record) {
        return false;
    }
    QPoint at = record->widget->mapToGlobal(ClientToWidget(*record, QPoint(x, y)));
    x = at.x();
    y = at.y();
    return true;
}

bool ScreenToClient(WindowId window, int32_t& x, int32_t& y)
{
    WindowRecord* record = Find(window);
    if (!record) {
        return false;
    }
    QPoint at = WidgetToClient(*record, record->widget->mapFromGlobal(QPoint(x, y)));
    x = at.x();
    y = at.y();
    return true;
}

bool IsIconic(WindowId window)
{
    WindowRecord* record = Find(window);
    return record && record->widget && record->widget->isMinimized();
}

QWidget* GetWindowWidget(WindowId window)
{
    WindowRecord* record = Find(window);
    return record ? record->widget : nullptr;
}

DeviceContext GetDC(WindowId window)
{
    return IsWindow(window) ? window : 0;
}

DeviceContext BeginPaint(WindowId window)
{
    WindowRecord* record = Find(window);
    if (!record) {
        return 0;
    }
    if (record->needsPaint) {
        record->needsPaint = false;
        SendMessage(window, kWmEraseBkgnd, window, 0);
    }
    return IsWindow(window) ? window : 0;
}

bool GetUpdateRect(WindowId window)
{
    WindowRecord* record = Find(window);
    return record && record->needsPaint;
}

bool PresentFrame(DeviceContext context, const uint8_t* pixels, int32_t width, int32_t height, int32_t stride)
{
    WindowRecord* record = Find(context);
    if (!record || !pixels || width <= 0 || height <= 0 || static_cast<int64_t>(stride) < int64_t{width} * 3) {
        return false;
    }
    QImage image = PackedToImage(pixels, width, height, stride).convertToFormat(QImage::Format_RGB32);
    if (image.isNull()) {
        return false;
    }
    record->frame = std::move(image);
    record->frameRenewed = true;
    ++record->frameStamp;
    PaintPicture(*record, QRect());
    return true;
}

bool BeginFrame(DeviceContext context, int32_t width, int32_t height, FrameSurface& surface)
{
    WindowRecord* record = Find(context);
    if (!record || width <= 0 || height <= 0) {
        return false;
    }
    if (record->frame.width() != width || record->frame.height() != height ||
        record->frame.format() != QImage::Format_RGB32) {
        QImage image(width, height, QImage::Format_RGB32);
        if (image.isNull()) {
            return false;
        }
        image.fill(Qt::black);
        record->frame = std::move(image);
        record->frameRenewed = true;
        ++record->frameStamp;
    }
    surface.pixels = record->frame.bits();
    surface.width = width;
    surface.height = height;
    surface.stride = static_cast<int32_t>(record->frame.bytesPerLine());
    surface.stamp = record->frameStamp;
    return true;
}

bool EndFrame(DeviceContext context, FrameSurface& surface, int32_t x, int32_t y, int32_t width, int32_t height)
{
    WindowRecord* record = Find(context);
    if (!record || record->frame.isNull()) {
        return false;
    }
    surface.stamp = ++record->frameStamp;
    PaintPicture(*record, QRect(x, y, width, height) & record->frame.rect());
    return true;
}

bool GetPresentedFrame(WindowId window, Frame& frame)
{
    WindowRecord* record = Find(window);
    if (!record || record->frame.isNull()) {
        return false;
    }
    ImageToFrame(record->frame, frame);
    return true;
}

bool GrabWindow(WindowId window, Frame& frame)
{
    WindowRecord* record = Find(window);
    if (!record || !record->widget->isVisible()) {
        return false;
    }
    QWidget* widget = record->widget;
    QWidget* top = widget->window();
    QScreen* screen = top->screen();
    if (!screen) {
        return false;
    }
    QRect client = ClientRect(*record);
    QPoint at = widget->mapTo(top, client.topLeft());
    QPixmap picture = screen->grabWindow(top->winId(), at.x(), at.y(), client.width(), client.height());
    if (picture.isNull()) {
        return false;
    }
    ImageToFrame(picture.toImage(), frame);
    return true;
}

bool GetWindowIcon(WindowId window, int32_t side, uint32_t background, Frame& frame)
{
    WindowRecord* record = Find(window);
    if (!record || side <= 0) {
        return false;
    }
    const QIcon icon = record->widget->windowIcon();
    if (icon.isNull()) {
        return false;
    }
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(QColor::fromRgb(background));
    QPainter painter(&image);
    icon.paint(&painter, image.rect());
    painter.end();
    ImageToFrame(image, frame);
    return true;
}

bool SaveFramePng(const Frame& frame, const char* nativePath)
{
    if (frame.width <= 0 || frame.height <= 0 || !nativePath ||
        frame.pixels.size() != static_cast<size_t>(frame.width) * 3 * static_cast<size_t>(frame.height)) {
        return false;
    }
    EnsureApplication();
    QImage image = PackedToImage(frame.pixels.data(), frame.width, frame.height, int64_t{frame.width} * 3);
    // Written through the engine's translator: Qt's file names cannot hold bytes that are not UTF-8.
    QByteArray png;
    QBuffer buffer(&png);
    std::string enginePath;
    return !image.isNull() && buffer.open(QIODevice::WriteOnly) && image.save(&buffer, "PNG") &&
           ToEnginePath(nativePath, enginePath) &&
           WriteWholeFile(enginePath, png.constData(), static_cast<size_t>(png.size()));
}

void NoteMenuClosed()
{
    // The menu still counts as open while it says it closes, and a bar may open its next menu in
    // its place: look once the events of the close have run.
    QMetaObject::invokeMethod(
        qApp,
        [] {
            if (QApplication::activePopupWidget()) {
                return;
            }
            int32_t x = 0;
            int32_t y = 0;
            GetCursorPos(x, y);
            // Over a menu bar, the pointer is on no client area.
            if (auto* widget = dynamic_cast<HostWidget*>(QApplication::widgetAt(x, y))) {
                widget->PostPointerAt(QPoint(x, y));
            }
        },
        Qt::QueuedConnection);
}

bool IsKeyDown(uint32_t virtualKey)
{
    return virtualKey < 256 && GetHost().keys[virtualKey];
}

std::vector<WindowId> ListTopLevelWindows()
{
    std::vector<WindowId> windows;
    for (const auto& [id, record] : GetHost().windows) {
        if (!(record.style & kWsChild)) {
            windows.push_back(id);
        }
    }
    return windows;
}

void DiscardAllWindows()
{
    Host& host = GetHost();
    std::vector<HostWidget*> tops;
    for (auto& [id, record] : host.windows) {
        if (!record.widget->parentWidget()) {
            tops.push_back(record.widget);
        }
    }
    host.windows.clear();
    // Children and owned windows are Qt children of their widgets and go with them.
    for (HostWidget* widget : tops) {
        delete widget;
    }
    host.keys.fill(false);
}

}  // namespace platform
