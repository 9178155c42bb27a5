/*
 * Each reading asks the platform clock again; the start count is the only state kept.
 */
#include "foundation/timer.h"

#include "platform/media/clock.h"

cTimer::cTimer() : start(platform::TimeGetTime()) {}

cTimer::~cTimer() = default;

uint32_t cTimer::Restart()
{
    start = platform::TimeGetTime();
    return start;
}

uint32_t cTimer::GetElapsed() const
{
    return platform::TimeGetTime() - start;
}
