#include "game/kernel/view/kernel_view_impl.h"

#include "game/program/events.h"

cKernelView::impl::impl() = default;
cKernelView::impl::~impl() = default;

cKernelView* cKernelView::Instance()
{
    static impl instance;
    return &instance;
}

bool cKernelView::impl::IsSkip()
{
    // Holding the key skips while it is held and ends a skip mode that was switched on.
    const bool held = cEvents::Instance()->IsSkipHeld();
    if (held) {
        skip = false;
    }
    return skip || held;
}

bool cKernelView::impl::IsAuto()
{
    if (cEvents::Instance()->IsSkipHeld()) {
        autoMode = false;
    }
    return autoMode;
}

void cKernelView::impl::ClearSkipAuto()
{
    skip = false;
    autoMode = false;
}

bool cKernelView::impl::PollEffect()
{
    cEvents* events = cEvents::Instance();
    if (!events->Poll(GAMEMODE_MODAL) || IsSkip()) {
        return false;
    }
    return !events->IsAdvance() && events->GetCommand() != CLICK;
}
