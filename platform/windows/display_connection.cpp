#include "platform/windows/display_connection.h"

#include <QAbstractEventDispatcher>
#include <QGuiApplication>
#include <qpa/qplatformnativeinterface.h>

#include <wayland-client.h>
#include <xcb/xcb.h>

#include <chrono>
#include <thread>

namespace platform {

namespace {

// Null when the application does not run on Wayland.
wl_display* WaylandConnection()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()) || !IsOnWayland()) {
        return nullptr;
    }
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    return native ? static_cast<wl_display*>(native->nativeResourceForIntegration(QByteArrayLiteral("wl_display")))
                  : nullptr;
}

void OnAnswer(void* answered, wl_callback*, uint32_t)
{
    *static_cast<bool*>(answered) = true;
}

const wl_callback_listener kAnswerListener = {OnAnswer};

}  // namespace

bool IsOnWayland()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

bool IsDisplayConnectionBroken()
{
    auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!application) {
        return false;
    }
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        auto* x11 = application->nativeInterface<QNativeInterface::QX11Application>();
        xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
        return connection && xcb_connection_has_error(connection) != 0;
    }
    wl_display* display = WaylandConnection();
    return display && wl_display_get_error(display) != 0;
}

void SettleDisplayConnection()
{
    wl_display* display = WaylandConnection();
    if (!display || wl_display_get_error(display) != 0) {
        return;
    }
    // The event loop's signals ready the reads, and so does Qt's thread's queued request to the
    // main thread; neither is taken any more.
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance()) {
        QObject::disconnect(dispatcher, SIGNAL(aboutToBlock()), nullptr, nullptr);
        QObject::disconnect(dispatcher, SIGNAL(awake()), nullptr, nullptr);
    }
    QCoreApplication::removePostedEvents(nullptr, QEvent::MetaCall);
    // The answer goes to a queue of this function's own, which Qt's threads read into and this
    // thread only looks at: it never waits inside the connection's own calls.
    wl_event_queue* queue = wl_display_create_queue(display);
    auto* asking = static_cast<wl_display*>(wl_proxy_create_wrapper(display));
    if (!queue || !asking) {
        if (asking) {
            wl_proxy_wrapper_destroy(asking);
        }
        if (queue) {
            wl_event_queue_destroy(queue);
        }
        return;
    }
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(asking), queue);
    wl_callback* answer = wl_display_sync(asking);
    wl_proxy_wrapper_destroy(asking);
    bool answered = false;
    if (answer) {
        wl_callback_add_listener(answer, &kAnswerListener, &answered);
        wl_display_flush(display);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (!answered && std::chrono::steady_clock::now() < deadline &&
               wl_display_dispatch_queue_pending(display, queue) >= 0) {
            if (!answered) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
        wl_callback_destroy(answer);
    }
    wl_event_queue_destroy(queue);
}

}  // namespace platform
