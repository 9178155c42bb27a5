#include "platform/windows/full_screen.h"

#include "platform/windows/app.h"
#include "platform/windows/menu.h"
#include "platform/windows/window_host.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace platform {

bool GetScreenSize(int32_t& width, int32_t& height)
{
    EnsureApplication();
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) {
        return false;
    }
    width = screen->geometry().width();
    height = screen->geometry().height();
    return true;
}

bool GetWorkAreaSize(int32_t& width, int32_t& height)
{
    EnsureApplication();
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) {
        return false;
    }
    width = screen->availableGeometry().width();
    height = screen->availableGeometry().height();
    return true;
}

void AdjustWindowSize(int32_t&, int32_t& height, bool hasMenu)
{
    if (hasMenu) {
        height += GetMenuBarHeight();
    }
}

bool EnterWindowFullScreen(WindowId window, int32_t clientWidth, int32_t clientHeight)
{
    QWidget* widget = GetWindowWidget(window);
    if (!widget || !widget->isWindow() || clientWidth <= 0 || clientHeight <= 0) {
        return false;
    }
    ClientMapping mapping = GetClientMapping(window);
    mapping.scaledWidth = clientWidth;
    mapping.scaledHeight = clientHeight;
    SetClientMapping(window, mapping);
    widget->setMinimumSize(0, 0);
    widget->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    // The screen the window stands on, which a player with several chose by moving it there.
    QScreen* screen = widget->screen();
    widget->setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    // The geometry too: without a window manager nobody acts on the full-screen request.
    if (screen) {
        widget->setGeometry(screen->geometry());
    }
    widget->showFullScreen();
    widget->raise();
    widget->activateWindow();
    return true;
}

bool LeaveWindowFullScreen(WindowId window, int32_t x, int32_t y, int32_t width, int32_t height)
{
    QWidget* widget = GetWindowWidget(window);
    if (!widget || !widget->isWindow()) {
        return false;
    }
    ClientMapping mapping = GetClientMapping(window);
    mapping.scaledWidth = 0;
    mapping.scaledHeight = 0;
    SetClientMapping(window, mapping);
    widget->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                           Qt::WindowMinimizeButtonHint);
    widget->showNormal();
    widget->setGeometry(x, y, std::max(width, 1), std::max(height, 1));
    widget->setFixedSize(std::max(width, 1), std::max(height, 1));
    return true;
}

bool IsWindowFullScreen(WindowId window)
{
    QWidget* widget = GetWindowWidget(window);
    return widget && widget->isFullScreen();
}

bool PlaceAcrossScreenTop(WindowId window, int32_t height)
{
    QWidget* widget = GetWindowWidget(window);
    if (!widget || height <= 0) {
        return false;
    }
    // The screen of the window the strip serves: its parent's, or its owner's for a window of its
    // own. On a second screen of another width, the primary's would leave it short or long.
    QWidget* served = widget->window();
    if (QWidget* owner = served->parentWidget()) {
        served = owner->window();
    }
    QScreen* screen = served->screen();
    if (!screen) {
        return false;
    }
    const QRect area = screen->geometry();
    if (widget->isWindow()) {
        widget->setGeometry(area.x(), area.y(), area.width(), height);
    } else {
        // At its parent's corner, which is the screen's in full screen, above its siblings.
        widget->setGeometry(0, 0, area.width(), height);
        widget->raise();
    }
    return true;
}

bool IsInTopRows(WindowId window, int32_t clientX, int32_t clientY, int32_t rows)
{
    QWidget* widget = GetWindowWidget(window);
    if (!widget || !ClientToScreen(window, clientX, clientY)) {
        return false;
    }
    return widget->mapFromGlobal(QPoint(clientX, clientY)).y() < rows;
}

}  // namespace platform
