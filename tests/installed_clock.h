#pragma once
#include "platform/media/clock.h"

// A clock hook installed for the guard's life: the system clock answers again when it goes, also
// when a failed check leaves the test early. The hook must outlive the guard.
class InstalledClock {
public:
    explicit InstalledClock(platform::ClockHook& hook) { platform::SetClockHook(&hook); }
    ~InstalledClock() { platform::SetClockHook(nullptr); }
    InstalledClock(const InstalledClock&) = delete;
    InstalledClock& operator=(const InstalledClock&) = delete;
};
