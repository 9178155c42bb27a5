/*
 * Sends each clock reading and sleep to the installed hook when one is set, else to the steady
 * clock and thread sleep; the atomic pointer lets any thread read it.
 */
#include "platform/media/clock.h"

#include <chrono>
#include <thread>

namespace platform {

namespace {

std::atomic<ClockHook*> installedHook{nullptr};

}  // namespace

void SetClockHook(ClockHook* hook)
{
    installedHook.store(hook);
}

uint32_t TimeGetTime()
{
    if (ClockHook* hook = installedHook.load()) {
        return hook->Now();
    }
    auto since = std::chrono::steady_clock::now().time_since_epoch();
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(since).count();
    // The cast keeps the low 32 bits, so the reading wraps every 2^32 ms.
    return static_cast<uint32_t>(ms);
}

void Sleep(uint32_t ms)
{
    if (ClockHook* hook = installedHook.load()) {
        hook->Sleep(ms);
        return;
    }
    if (ms == 0) {
        std::this_thread::yield();
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace platform
