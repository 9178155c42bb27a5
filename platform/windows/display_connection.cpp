#include "platform/windows/display_connection.h"

#include <QGuiApplication>
#include <qpa/qplatformnativeinterface.h>

#include <wayland-client-core.h>
#include <xcb/xcb.h>

namespace platform {

bool IsDisplayConnectionBroken()
{
    auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!application) {
        return false;
    }
    const QString name = QGuiApplication::platformName();
    if (name == QLatin1String("xcb")) {
        auto* x11 = application->nativeInterface<QNativeInterface::QX11Application>();
        xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
        return connection && xcb_connection_has_error(connection) != 0;
    }
    if (name.startsWith(QLatin1String("wayland"))) {
        QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
        auto* display =
            native ? static_cast<wl_display*>(native->nativeResourceForIntegration(QByteArrayLiteral("wl_display")))
                   : nullptr;
        return display && wl_display_get_error(display) != 0;
    }
    return false;
}

}  // namespace platform
