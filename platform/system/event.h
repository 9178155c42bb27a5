#pragma once
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace platform {

// A signal threads wait on. A manual-reset event stays set until Reset and releases every
// waiter; an auto-reset one releases one waiter and clears itself.
class Event {
public:
    Event(bool manualReset, bool initiallySet);
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    void Set();
    void Reset();
    // True when the event was (or became) set within ms milliseconds of real time.
    bool Wait(uint32_t ms);

private:
    std::mutex mutex;
    std::condition_variable changed;
    const bool manualReset;
    bool set;
};

}  // namespace platform
