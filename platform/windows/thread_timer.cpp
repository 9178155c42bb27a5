#include "platform/windows/thread_timer.h"

#include "platform/media/clock.h"
#include "platform/windows/app.h"

#include <QTimer>

#include <algorithm>
#include <map>
#include <vector>

namespace platform {

namespace {

struct Timer {
    uint32_t interval = 1;
    uint32_t last = 0;  // platform clock at the start or the last call
    TimerProc proc = nullptr;
};

struct Timers {
    std::map<TimerId, Timer> running;
    TimerId next = 1;
    bool wakeQueued = false;
};

Timers& GetTimers()
{
    static Timers* timers = new Timers;
    return *timers;
}

// One single-shot wake of the event loop at a time, for the earliest timer; it runs whatever is
// due and queues the next one.
void QueueWake()
{
    Timers& timers = GetTimers();
    if (timers.wakeQueued || timers.running.empty()) {
        return;
    }
    const uint32_t now = TimeGetTime();
    uint32_t wait = UINT32_MAX;
    for (const auto& [id, timer] : timers.running) {
        const uint32_t passed = now - timer.last;
        wait = std::min(wait, passed >= timer.interval ? 0u : timer.interval - passed);
    }
    timers.wakeQueued = true;
    EnsureApplication();
    QTimer::singleShot(std::max<uint32_t>(wait, 1), [] {
        GetTimers().wakeQueued = false;
        RunDueTimers();
        QueueWake();
    });
}

}  // namespace

TimerId SetTimer(uint32_t ms, TimerProc proc)
{
    if (!proc) {
        return 0;
    }
    Timers& timers = GetTimers();
    TimerId id = timers.next++;
    timers.running[id] = Timer{std::max<uint32_t>(ms, 1), TimeGetTime(), proc};
    QueueWake();
    return id;
}

bool KillTimer(TimerId timer)
{
    return GetTimers().running.erase(timer) > 0;
}

void RunDueTimers()
{
    Timers& timers = GetTimers();
    std::vector<TimerId> due;
    const uint32_t now = TimeGetTime();
    for (const auto& [id, timer] : timers.running) {
        if (now - timer.last >= timer.interval) {
            due.push_back(id);
        }
    }
    // A callback may kill any timer, itself included: look each one up again before its call.
    for (TimerId id : due) {
        auto it = timers.running.find(id);
        if (it == timers.running.end()) {
            continue;
        }
        it->second.last = now;
        it->second.proc(id);
    }
}

}  // namespace platform
