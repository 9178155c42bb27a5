#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The display hardware as Linux reports it, and the screen the windows are shown on.
namespace platform {

struct DisplayAdapter {
    std::string card;          // "card0"
    std::string driver;        // the kernel driver's name, "" when none is bound
    std::string device;        // "<vendor>:<device>" in hex, e.g. "8086:46a6"; "" when unknown
    uint64_t videoMemory = 0;  // bytes, where the driver reports a figure, else 0
};

// The cards under a DRM class folder (/sys/class/drm on a running system), by card number.
// Connectors ("card0-HDMI-A-1") and render nodes are not cards.
std::vector<DisplayAdapter> ListDisplayAdapters(std::string_view drmRoot = "/sys/class/drm");

struct DisplayMode {
    int32_t width = 0;
    int32_t height = 0;
    int32_t bitsPerPixel = 0;
};

// The modes a full-screen window can use. The mode is never changed, so this is the primary
// screen's current size and depth alone; empty when there is no screen.
std::vector<DisplayMode> ListDisplayModes();

// The bytes of one picture of the primary screen: (width x planes x bits per pixel / 8) x
// height, with one plane; 0 when there is no screen.
uint64_t GetDesktopBytes();

}  // namespace platform
