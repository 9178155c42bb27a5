#include "platform/media/media_init.h"

#include <gst/gst.h>

namespace platform {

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

}  // namespace platform
