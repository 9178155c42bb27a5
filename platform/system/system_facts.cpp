/*
 * Gathers facts about the running system for a report: the distribution name from os-release,
 * kernel release and machine from uname, total memory from sysinfo, the media libraries' versions
 * and the window system's name. Text taken from the system passes through ToCp932, and each getter
 * gives "" or 0 rather than failing when its source cannot be read.
 */
#include "platform/system/system_facts.h"

#include "platform/text/codepage.h"
#include "platform/windows/app.h"

#include <QGuiApplication>
#include <SDL.h>
#include <gst/gst.h>
#include <sys/sysinfo.h>
#include <sys/utsname.h>

#include <fstream>
#include <limits>
#include <sstream>

namespace platform {

namespace {

std::string ToCp932(std::string_view utf8)
{
    std::string out;
    // When Utf8ToCp932 refuses (text that is not valid UTF-8), out is unspecified, so "" is
    // returned instead of a partial result.
    return Utf8ToCp932(utf8, out) ? out : std::string();
}

// One value of an os-release line: quotes removed and backslash escapes resolved, as the
// format's shell-like quoting has it.
std::string UnquoteValue(std::string_view raw)
{
    // Quotes come off only when both ends carry the same kind: "\"My OS\"" gives My OS, while a
    // value opened by one kind and closed by the other keeps both.
    if (raw.size() >= 2 && (raw.front() == '"' || raw.front() == '\'') && raw.back() == raw.front()) {
        raw = raw.substr(1, raw.size() - 2);
    }
    std::string out;
    for (size_t i = 0; i < raw.size(); ++i) {
        // A backslash is dropped and the byte after it kept as it is, so a\"b gives a"b; a lone
        // backslash at the very end stays.
        if (raw[i] == '\\' && i + 1 < raw.size()) {
            ++i;
        }
        out += raw[i];
    }
    return out;
}

}  // namespace

std::string ParseOsReleaseName(std::string_view text)
{
    std::string pretty;
    std::string name;
    std::string version;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view line = text.substr(start, end - start);
        // After the last line this passes text.size(), which ends the loop.
        start = end + 1;
        // Files with CRLF line ends would otherwise leave a '\r' at the end of each value.
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            continue;
        }
        std::string_view key = line.substr(0, equals);
        // The key is everything before the first '=', so a value may itself hold '='; a later line
        // with the same key overwrites an earlier one.
        std::string value = UnquoteValue(line.substr(equals + 1));
        if (key == "PRETTY_NAME") {
            pretty = value;
        } else if (key == "NAME") {
            name = value;
        } else if (key == "VERSION") {
            version = value;
        }
    }
    if (!pretty.empty()) {
        return pretty;
    }
    if (!name.empty() && !version.empty()) {
        return name + " " + version;
    }
    return name;
}

std::string GetOsName()
{
    // The first file that opens wins: one that exists but is empty gives "" without the second
    // being tried.
    for (const char* path : {"/etc/os-release", "/usr/lib/os-release"}) {
        std::ifstream file(path, std::ios::binary);
        if (file) {
            std::ostringstream text;
            text << file.rdbuf();
            return ToCp932(ParseOsReleaseName(text.str()));
        }
    }
    return {};
}

std::string GetKernelDetail()
{
    utsname names{};
    if (uname(&names) != 0) {
        return {};
    }
    return ToCp932(std::string("(") + names.release + " " + names.machine + ")");
}

uint64_t GetPhysicalMemoryBytes()
{
    struct sysinfo info{};
    if (sysinfo(&info) != 0) {
        return 0;
    }
    const uint64_t units = info.totalram;
    // A mem_unit of 0 is taken as 1, which also keeps the division below from being by zero.
    const uint64_t unitSize = info.mem_unit ? info.mem_unit : 1;
    // A product beyond 64 bits gives the largest value instead of wrapping round.
    if (units > std::numeric_limits<uint64_t>::max() / unitSize) {
        return std::numeric_limits<uint64_t>::max();
    }
    return units * unitSize;
}

std::string GetMediaStackVersions()
{
    SDL_version sdl{};
    SDL_GetVersion(&sdl);
    std::string text = "SDL " + std::to_string(sdl.major) + "." + std::to_string(sdl.minor) + "." +
                       std::to_string(sdl.patch);
    // The library's own version needs no start of the framework, which may take long.
    guint major = 0, minor = 0, micro = 0, nano = 0;
    gst_version(&major, &minor, &micro, &nano);
    text += " / GStreamer " + std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(micro);
    text += std::string(" / Qt ") + qVersion();
    return text;
}

std::string GetWindowSystemName()
{
    // The platform name comes from the running application, so one is made sure of first.
    EnsureApplication();
    return ToCp932(QGuiApplication::platformName().toStdString());
}

}  // namespace platform
