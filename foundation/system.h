#pragma once
#include <memory>

// The game's fixed settings from the configuration sections "System" and "Info". Each value
// follows every successful configuration load that names its key and keeps its value otherwise.
// Texts point into the instance and stay valid until a later load changes them.
class cSystem {
public:
    virtual ~cSystem() = default;
    virtual const char* GetProductID() = 0;      // names the single-instance lock; "ZEMBRAK"
    virtual const char* GetStartupScript() = 0;  // "_start.txt"
    // Held to 1..kMaxScreenSize, so no image size built from them can overflow; 800 x 600.
    virtual int GetScreenSizeW() = 0;
    virtual int GetScreenSizeH() = 0;
    virtual bool GetEnableMMX() = 0;  // true
    virtual const char* GetName() = 0;
    virtual const char* GetVendor() = 0;
    virtual const char* GetVersion() = 0;
    virtual const char* GetRelease() = 0;

    // The program's settings, in static storage from the first call to program exit.
    static cSystem& Instance();
    // A separate instance with the initial values, then the configuration loaded so far; for tests.
    static std::unique_ptr<cSystem> Create();

    static constexpr int kMaxScreenSize = 8192;

    class impl;
};
