/*
 * Keeps a set flag under a mutex, and Set wakes all waiters on the condition variable.
 */
#include "platform/system/event.h"

#include <chrono>

namespace platform {

Event::Event(bool manualReset, bool initiallySet) : manualReset(manualReset), set(initiallySet) {}

void Event::Set()
{
    {
        std::lock_guard guard(mutex);
        set = true;
    }
    changed.notify_all();
}

void Event::Reset()
{
    std::lock_guard guard(mutex);
    set = false;
}

bool Event::Wait(uint32_t ms)
{
    std::unique_lock guard(mutex);
    if (!changed.wait_for(guard, std::chrono::milliseconds(ms), [this] { return set; })) {
        return false;
    }
    // In auto-reset mode the first waiter to relock clears the flag, so the other waiters that
    // were woken keep waiting.
    if (!manualReset) {
        set = false;
    }
    return true;
}

}  // namespace platform
