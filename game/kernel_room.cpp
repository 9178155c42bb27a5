#include "game/kernel_room.h"

// The extras rooms are not built yet: the "room" command fails.
class cKernelRoom::impl : public cKernelRoom {
public:
    bool Run(const char*) override { return false; }
};

cKernelRoom* cKernelRoom::Instance()
{
    static impl instance;
    return &instance;
}
