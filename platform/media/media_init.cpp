#include "platform/media/media_init.h"

#include <gst/gst.h>

#include <system_error>
#include <thread>

namespace platform {

namespace {

bool StartGStreamer()
{
    GError* error = nullptr;
    bool ok = gst_init_check(nullptr, nullptr, &error);
    g_clear_error(&error);
    return ok;
}

MediaFrameworkStart gStart = StartGStreamer;

// The worker is kept where exit processing reaches it: a process ended through exit(), by
// whatever calls it and whenever, waits there for the framework's start to end, instead of
// aborting on a thread never joined.
class Worker {
public:
    ~Worker() { Await(); }

    void Start()
    {
        if (thread.joinable()) {
            return;
        }
        try {
            thread = std::thread([] { StartMediaFramework(); });
        } catch (const std::system_error&) {
            // The first movie starts the framework itself.
        }
    }

    void Await()
    {
        if (!thread.joinable()) {
            return;
        }
        // exit() called from within the framework's start cannot wait for that start.
        if (thread.get_id() == std::this_thread::get_id()) {
            thread.detach();
        } else {
            thread.join();
        }
    }

private:
    std::thread thread;
};

Worker& TheWorker()
{
    static Worker worker;
    return worker;
}

}  // namespace

bool StartMediaFramework()
{
    static const bool started = gStart();
    return started;
}

void StartMediaFrameworkAhead()
{
    TheWorker().Start();
}

void AwaitMediaFramework()
{
    TheWorker().Await();
}

MediaFrameworkStart SetMediaFrameworkStartForTest(MediaFrameworkStart start)
{
    MediaFrameworkStart replaced = gStart;
    gStart = start;
    return replaced;
}

}  // namespace platform
