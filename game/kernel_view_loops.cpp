#include "game/kernel_view_impl.h"

// The frame loops that wait for the player are not built yet: none runs, no box is set up and
// no in-game command is carried out.

bool cKernelView::impl::RunMessage()
{
    return false;
}

int cKernelView::impl::RunSelect(const std::vector<std::string>&)
{
    return -1;
}

int cKernelView::impl::RunMap(const std::vector<std::string>&)
{
    return -1;
}

int cKernelView::impl::RunMenu(const std::vector<std::string>&, const char*)
{
    return -1;
}

bool cKernelView::impl::HandleSystemKeys()
{
    return false;
}

bool cKernelView::impl::RunLog()
{
    return false;
}
