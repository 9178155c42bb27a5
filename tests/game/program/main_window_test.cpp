#include "game/program/main_window.h"

#include "game/game_window.h"
#include "platform/windows/window_host.h"

#include <gtest/gtest.h>

namespace {

TEST(MainWindow, CarriesTheProgramsIcon)
{
    platform::Frame icon;
    ASSERT_TRUE(platform::GetWindowIcon(GameWindow(), 32, 0x000000, icon));
    ASSERT_EQ(icon.pixels.size(), 32u * 32u * 3u);
    // The white speech bubble in the middle of the tile.
    const uint8_t* centre = &icon.pixels[(7 * 32 + 16) * 3];
    EXPECT_EQ(centre[0], 255);
    EXPECT_EQ(centre[1], 255);
    EXPECT_EQ(centre[2], 255);
}

}  // namespace
