#pragma once

// The script kernel. Only the save query that the state broadcast needs is declared so far.
class cKernel {
public:
    // Whether a quick save exists to be loaded.
    static bool HasQuickSave();
};
