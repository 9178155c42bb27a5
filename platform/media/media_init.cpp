#include "platform/media/media_init.h"

#include <gst/gst.h>

#include <system_error>
#include <thread>

namespace platform {

namespace {

std::thread& Worker()
{
    static std::thread worker;
    return worker;
}

}  // namespace

bool StartMediaFramework()
{
    static const bool started = [] {
        GError* error = nullptr;
        bool ok = gst_init_check(nullptr, nullptr, &error);
        g_clear_error(&error);
        return ok;
    }();
    return started;
}

void StartMediaFrameworkAhead()
{
    std::thread& worker = Worker();
    if (worker.joinable()) {
        return;
    }
    try {
        worker = std::thread([] { StartMediaFramework(); });
    } catch (const std::system_error&) {
        // The first movie starts the framework itself.
    }
}

void AwaitMediaFramework()
{
    std::thread& worker = Worker();
    if (worker.joinable()) {
        worker.join();
    }
}

}  // namespace platform
