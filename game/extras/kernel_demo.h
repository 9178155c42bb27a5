#pragma once

// The ending credits, run by the "demo" command: pictures of two foreground layouts fading in and
// out in sixteen slots and two scrolling background layers, timed by the credit lists over the
// ending music, until the player cancels, input is disabled or 255 seconds have passed; then a
// cross-fade to the final picture. Built on first use of Instance; lives until exit. Main thread
// only.
class cKernelDemo {
public:
    virtual ~cKernelDemo() = default;

    // The argument is not used. True.
    virtual bool Run(const char* argument) = 0;

    static cKernelDemo* Instance();

    // One timed entry of a credit list (kernel_demo_list.h).
    struct cNode;
    class impl;
};
