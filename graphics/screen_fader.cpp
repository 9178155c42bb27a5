#include "graphics/screen_fader.h"

#include "graphics/screen.h"

#include <algorithm>

cScreenFader::cScreenFader() = default;

void cScreenFader::Start(int32_t ms)
{
    duration = std::max(ms, 0);
    stopwatch.Restart();
}

bool cScreenFader::IsDone() const
{
    return duration < 0 || stopwatch.GetElapsed() > static_cast<uint32_t>(duration);
}

bool cScreenFader::Step(cScreen& destination, const cScreen& from, const cScreen& to)
{
    if (duration <= 0) {
        destination.Copy(to);
        return true;
    }
    // In 64 bits: a fade left running for hours must not wrap back to the start.
    int64_t a = int64_t{stopwatch.GetElapsed()} * 255 / duration;
    destination.CrossFade(from, to, static_cast<int>(std::min<int64_t>(a, 256)));
    if (a >= 256) {
        duration = -1;
    }
    return true;
}
