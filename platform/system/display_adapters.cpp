/*
 * Reads graphics cards from a sysfs DRM folder, and reads the primary screen's size and depth from
 * Qt. Each cardN entry yields its driver from the device/driver link, a vendor:device pair from
 * two hex files, and its video memory from mem_info_vram_total. The entries are then sorted by
 * card number rather than by directory order. An unreadable or malformed file leaves its field
 * empty or 0 instead of failing the listing.
 */
#include "platform/system/display_adapters.h"

#include "platform/windows/app.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace platform {

namespace {

// The first line of a small sysfs file, "" when it cannot be read.
std::string ReadFirstLine(const std::filesystem::path& path)
{
    std::ifstream file(path);
    std::string line;
    std::getline(file, line);
    return line;
}

// "card" followed by digits only; the number, or -1.
int64_t CardNumber(const std::string& name)
{
    // More than four characters, so "card" alone fails, and at most twelve, so eight digits can
    // never overflow int64. A connector name such as card0-HDMI-A-1 fails on its dash.
    if (name.size() <= 4 || name.size() > 12 || name.compare(0, 4, "card") != 0) {
        return -1;
    }
    int64_t number = 0;
    for (size_t i = 4; i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9') {
            return -1;
        }
        number = number * 10 + (name[i] - '0');
    }
    return number;
}

// "0x8086" -> "8086"; "" for anything that is not a hexadecimal id.
std::string HexId(std::string text)
{
    // The prefix is dropped only when something follows it. So "0x" alone stays and then fails the
    // digit check, while "0x8086" gives "8086" and "0X10DE" gives "10de".
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.erase(0, 2);
    }
    if (text.empty() || text.size() > 8) {
        return {};
    }
    for (char& c : text) {
        if (c >= 'A' && c <= 'F') {
            c = static_cast<char>(c - 'A' + 'a');
        } else if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return {};
        }
    }
    return text;
}

// A decimal byte count, 0 for anything else (or a figure beyond 64 bits).
uint64_t DecimalBytes(const std::string& text)
{
    // Nineteen digits always fit in 64 bits (the maximum has twenty), so the running multiply
    // cannot overflow.
    if (text.empty() || text.size() > 19) {
        return 0;
    }
    uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return 0;
        }
        value = value * 10 + static_cast<uint64_t>(c - '0');
    }
    return value;
}

QScreen* PrimaryScreen()
{
    EnsureApplication();
    return QGuiApplication::primaryScreen();
}

}  // namespace

std::vector<DisplayAdapter> ListDisplayAdapters(std::string_view drmRoot)
{
    namespace fs = std::filesystem;
    std::vector<std::pair<int64_t, DisplayAdapter>> found;
    std::error_code error;
    // Any iteration error ends the walk quietly, and a missing folder yields an empty list.
    for (fs::directory_iterator it(fs::path(drmRoot), error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        const int64_t number = CardNumber(name);
        if (number < 0) {
            continue;
        }
        const fs::path device = it->path() / "device";
        DisplayAdapter adapter;
        adapter.card = name;
        std::error_code linkError;
        const fs::path driver = fs::read_symlink(device / "driver", linkError);
        if (!linkError) {
            adapter.driver = driver.filename().string();
        }
        const std::string vendor = HexId(ReadFirstLine(device / "vendor"));
        const std::string model = HexId(ReadFirstLine(device / "device"));
        if (!vendor.empty() && !model.empty()) {
            adapter.device = vendor + ":" + model;
        }
        adapter.videoMemory = DecimalBytes(ReadFirstLine(device / "mem_info_vram_total"));
        found.emplace_back(number, adapter);
    }
    // Numeric order puts card2 before card10, which a sort by name would not.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<DisplayAdapter> adapters;
    for (auto& entry : found) {
        adapters.push_back(std::move(entry.second));
    }
    return adapters;
}

std::vector<DisplayMode> ListDisplayModes()
{
    QScreen* screen = PrimaryScreen();
    if (!screen) {
        return {};
    }
    DisplayMode mode;
    mode.width = screen->geometry().width();
    mode.height = screen->geometry().height();
    mode.bitsPerPixel = screen->depth();
    return {mode};
}

uint64_t GetDesktopBytes()
{
    QScreen* screen = PrimaryScreen();
    if (!screen) {
        return 0;
    }
    // Negative sizes are taken as 0 before the unsigned product.
    const uint64_t width = static_cast<uint64_t>(std::max(screen->geometry().width(), 0));
    const uint64_t height = static_cast<uint64_t>(std::max(screen->geometry().height(), 0));
    const uint64_t bits = static_cast<uint64_t>(std::max(screen->depth(), 0));
    // Bytes per row are rounded down before the multiply by height. For example, 1920 wide at 24
    // bits gives 5760 bytes a row, and 1080 rows give 6220800.
    return ((width * bits) >> 3) * height;
}

}  // namespace platform
