#include "game/kernel_demo.h"

// The ending credits are not built yet: the "demo" command fails.
class cKernelDemo::impl : public cKernelDemo {
public:
    bool Run(const char*) override { return false; }
};

cKernelDemo* cKernelDemo::Instance()
{
    static impl instance;
    return &instance;
}
