#pragma once
#include <atomic>
#include <cstdint>

// The millisecond clock every timed loop reads: monotonic, counting from an arbitrary origin and
// wrapping from 0xFFFFFFFF to 0, so callers subtract readings modulo 2^32.
namespace platform {

// A stand-in clock a test installs to drive time by hand. Calls may come from any thread.
class ClockHook {
public:
    virtual uint32_t Now() = 0;
    virtual void Sleep(uint32_t ms) = 0;

protected:
    ~ClockHook() = default;
};

// A hand-driven clock: Now is whatever was last set, and Sleep advances it instead of waiting.
class ManualClock final : public ClockHook {
public:
    explicit ManualClock(uint32_t start = 0) : now(start) {}
    uint32_t Now() override { return now.load(); }
    void Sleep(uint32_t ms) override { now.fetch_add(ms); }
    void Set(uint32_t ms) { now.store(ms); }
    void Advance(uint32_t ms) { now.fetch_add(ms); }

private:
    std::atomic<uint32_t> now;
};

// Installs a borrowed hook (null goes back to the system clock). The hook must outlive its
// installation; installing and uninstalling belong to the main thread.
void SetClockHook(ClockHook* hook);

uint32_t TimeGetTime();

// Suspends the calling thread for at least ms milliseconds; 0 only yields the processor.
void Sleep(uint32_t ms);

}  // namespace platform
