#include "platform/system/display_adapters.h"

#include "platform/windows/app.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using namespace platform;
namespace fs = std::filesystem;

void WriteLine(const fs::path& path, const std::string& line)
{
    fs::create_directories(path.parent_path());
    // Each value ends in a newline, as sysfs files do, so the expected fields show the reader
    // drops it.
    std::ofstream(path) << line << "\n";
}

TEST(DisplayAdapters, CardsComeInNumberOrderWithWhatTheirDriversReport)
{
    TempFolder root;
    const fs::path drm = root.Utf8("drm");
    // card0: a driver with a video-memory figure of 16 GiB.
    fs::create_directories(root.Utf8("bus/amdgpu"));
    WriteLine(drm / "card0/device/vendor", "0x1002");
    WriteLine(drm / "card0/device/device", "0x73BF");
    WriteLine(drm / "card0/device/mem_info_vram_total", "17179869184");
    // The driver's name is the last part of the link's target, here "amdgpu".
    fs::create_directory_symlink(root.Utf8("bus/amdgpu"), drm / "card0/device/driver");
    // card10 and card2: numbers, not names, decide the order; card2 reports no memory.
    WriteLine(drm / "card10/device/vendor", "0x8086");
    WriteLine(drm / "card10/device/device", "0x46a6");
    WriteLine(drm / "card2/device/vendor", "0x10de");
    // The vendor reads fine, but one bad half leaves the device empty.
    WriteLine(drm / "card2/device/device", "not an id");
    // Not decimal, so the memory stays 0.
    WriteLine(drm / "card2/device/mem_info_vram_total", "12ab");
    // Connectors, render nodes and other entries are no cards.
    WriteLine(drm / "card0-HDMI-A-1/status", "connected");
    WriteLine(drm / "renderD128/dev", "226:128");
    WriteLine(drm / "version", "drm 1.1.0");

    const std::vector<DisplayAdapter> adapters = ListDisplayAdapters(drm.string());
    ASSERT_EQ(adapters.size(), 3u);
    EXPECT_EQ(adapters[0].card, "card0");
    EXPECT_EQ(adapters[0].driver, "amdgpu");
    // The "0x" is dropped and the hex is lowered, so "0x73BF" becomes "73bf".
    EXPECT_EQ(adapters[0].device, "1002:73bf");
    // 17179869184 bytes is 16 × 2^30.
    EXPECT_EQ(adapters[0].videoMemory, 16ull << 30);
    EXPECT_EQ(adapters[1].card, "card2");
    EXPECT_EQ(adapters[1].device, "") << "an unreadable device id leaves the device unknown";
    EXPECT_EQ(adapters[1].videoMemory, 0u);
    // Sorted by name, "card10" would come before "card2".
    EXPECT_EQ(adapters[2].card, "card10");
    // With no driver link, the driver stays empty.
    EXPECT_EQ(adapters[2].driver, "");
    EXPECT_EQ(adapters[2].device, "8086:46a6");
}

TEST(DisplayAdapters, MissingDrmFolderHasNoCards)
{
    TempFolder root;
    // An absent folder gives an empty list, not a failure.
    EXPECT_TRUE(ListDisplayAdapters(root.Utf8("absent")).empty());
}

TEST(DisplayAdapters, ScreenOffersItsCurrentModeAndDesktopBytesFollowIt)
{
    const std::vector<DisplayMode> modes = ListDisplayModes();
    ASSERT_EQ(modes.size(), 1u);
    const DisplayMode& mode = modes[0];
    EXPECT_GT(mode.width, 0);
    EXPECT_GT(mode.height, 0);
    EXPECT_GT(mode.bitsPerPixel, 0);
    // Row bytes are rounded down before multiplying by the height: 1920×1080 at 32 bpp gives 7680
    // × 1080 = 8294400.
    const uint64_t expected =
        ((static_cast<uint64_t>(mode.width) * static_cast<uint64_t>(mode.bitsPerPixel)) >> 3) *
        static_cast<uint64_t>(mode.height);
    EXPECT_EQ(GetDesktopBytes(), expected);
}

}  // namespace
