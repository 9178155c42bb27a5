#pragma once
#include "foundation/direct_show.h"

// A movie-state hook installed for the guard's life; the hook it replaced (the main window's,
// once that window exists) is back when it goes.
class InstalledMovieStateHook {
public:
    explicit InstalledMovieStateHook(cDirectShow::StateHook hook) : previous(cDirectShow::SetStateHook(hook)) {}
    ~InstalledMovieStateHook() { cDirectShow::SetStateHook(previous); }
    InstalledMovieStateHook(const InstalledMovieStateHook&) = delete;
    InstalledMovieStateHook& operator=(const InstalledMovieStateHook&) = delete;

private:
    cDirectShow::StateHook previous;
};
