#pragma once
#include "foundation/timer.h"

#include <cstdint>

class cScreen;

// Times a cross-fade: started with a duration, stepped once a frame until done. Copied by value.
class cScreenFader {
public:
    cScreenFader();

    // A negative duration counts as 0; the stopwatch starts again.
    void Start(int32_t ms);
    // Finished, or more milliseconds passed than the duration.
    bool IsDone() const;
    // One frame into destination: a plain copy of to for a fade of no duration (and once
    // finished), else the cross-fade from -> to at the elapsed share of the duration.
    bool Step(cScreen& destination, const cScreen& from, const cScreen& to);

private:
    cTimer stopwatch;
    int32_t duration = 0;  // -1 once a step has reached the end
};
