#pragma once

// The script's system variables. Only the chapter title is declared so far.
class cKernelSystem {
public:
    // The current chapter title; "" while none is set.
    static const char* GetChapter();
};
