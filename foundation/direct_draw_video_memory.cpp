#include "foundation/direct_draw.h"

#include <cstdint>

// Measured apart from the mode switch: the settings dialog asks for it in windowed mode too.
uint64_t cDirectDraw::GetVideoMemory()
{
    uint64_t driverBytes = 0;
    for (const platform::DisplayAdapter& adapter : platform::ListDisplayAdapters()) {
        if (adapter.videoMemory != 0) {
            driverBytes = adapter.videoMemory;
            break;
        }
    }
    const uint64_t desktopBytes = platform::GetDesktopBytes();
    return driverBytes > UINT64_MAX - desktopBytes ? UINT64_MAX : driverBytes + desktopBytes;
}
