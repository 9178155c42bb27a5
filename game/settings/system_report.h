#pragma once
#include <array>
#include <cstdint>
#include <string>

// The settings dialog's system report: what the game is and what it runs on, as Shift-JIS text
// for the clipboard and for "version.txt".

// A byte count for display: divided by 1024 once more for every factor of 1024 while the value
// stays at or above 1024000, shown with two decimals and the unit letter, "512.00 MB". The
// shifts drop the low bits first, so 2000000 bytes read 1.91 MB.
std::string FormatByteSize(uint64_t bytes);

// The texts of the report's lines as the version page shows them, and the processor's features.
struct cSystemReport {
    std::string name;
    std::string vendor;
    std::string version;
    std::string release;
    std::string productVersion;
    std::string fileVersion;
    std::string osName;
    std::string osVersion;
    std::string mediaVersions;  // in place of a DirectX version
    std::string memory;
    std::string videoMemory;
    std::string adapter;
    std::string cpuVendor;  // vendor and version
    std::string cpuName;
    // MMX, MMX extensions, SSE, SSE2, 3DNow!, 3DNow! extensions.
    std::array<bool, 6> features{};
};

// One line per fact, each ended by "\r\n"; the last lists the processor's features.
std::string MakeSystemReport(const cSystemReport& report);
