#pragma once
#include <cstdint>

// Millisecond stopwatch over the platform clock. Readings are subtracted modulo 2^32, so an
// elapsed time stays right across the counter's wrap. Holds no shared state: any thread may use
// its own timers.
class cTimer {
public:
    cTimer();
    ~cTimer();

    // Starts counting again from now; returns the new start count.
    uint32_t Restart();
    uint32_t GetElapsed() const;

private:
    uint32_t start;
};
