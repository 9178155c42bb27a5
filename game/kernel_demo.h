#pragma once

// The ending credits, run by the "demo" command until they end or the player cancels. Built on
// first use of Instance; lives until exit.
class cKernelDemo {
public:
    virtual ~cKernelDemo() = default;

    // The argument is not used. True.
    virtual bool Run(const char* argument) = 0;

    static cKernelDemo* Instance();

    class impl;
};
