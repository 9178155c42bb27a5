#pragma once
#include <cstdint>

// Texts about the computer for the settings dialog's version page and system report, filled
// once on first use: the OS's own name (no "Windows " before it), the kernel detail, the
// versions of the sound and media stack in place of a DirectX version, and the display adapter.
// Texts are Shift-JIS and stay valid until program exit. Memory figures are measured at each
// call, in bytes, 64-bit so that no amount wraps. Main thread only.
class cSystemInfo {
public:
    static const char* GetOSName();
    static const char* GetOSVersion();
    static const char* GetDirectXVersion();
    static const char* GetDisplayAdapter();
    static uint64_t GetPhysicalMemory();
    static uint64_t GetVideoMemory();

    class impl;
    // Built in static storage on the first call, every text filled at once.
    static const impl& Instance();
};
