#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// What the system says about itself, for the settings dialog's system report. Texts are CP932,
// converted from the system's UTF-8 at this edge.
namespace platform {

// The distribution's name from an os-release file: PRETTY_NAME, else NAME and VERSION joined by
// a blank, else NAME; "" when the file names none.
std::string ParseOsReleaseName(std::string_view text);
// The same from the file itself (/etc/os-release, else /usr/lib/os-release).
std::string GetOsName();
// "(<kernel release> <machine>)", e.g. "(6.1.0-18-amd64 x86_64)"; "" when uname fails.
std::string GetKernelDetail();
// Total physical memory in bytes, 0 when unknown; never wraps.
uint64_t GetPhysicalMemoryBytes();
// The versions of the sound and media stack, e.g. "SDL 2.26.5 / GStreamer 1.22.0 / Qt 6.4.2",
// read from the libraries without starting the media framework.
std::string GetMediaStackVersions();
// The name of the window system the windows are shown through (e.g. "xcb", "offscreen").
std::string GetWindowSystemName();

}  // namespace platform
