// Screens driven by game data: the arithmetic form the configuration picks, and rules read from
// picture files.
#include "graphics/screen.h"
#include "graphics/screen_transitions.h"

#include "foundation/system.h"
#include "foundation/test_game.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

void Fill(cImage& image, uint8_t value)
{
    std::memset(image.GetPixels(), value, static_cast<size_t>(image.GetByteSize()));
}

TEST(ScreenGameData, ConfigurationChoosesTheArithmeticForm)
{
    struct Case {
        const char* config;
        bool mmx;
        uint8_t hardAtRule254;  // a = 1: the packed form passes rule 254, the plain one does not
    };
    const Case cases[] = {
        {"[System]\r\nEnableMMX=0\r\n", false, 10},
        {"[System]\r\nEnableMMX=on\r\n", true, 20},
        {"[System]\r\nEnableMMX=off\r\n", false, 10},
        {"[System]\r\nEnableMMX=1\r\n", true, 20},
    };
    cScreen from, to, rule, out;
    Fill(from, 10);
    Fill(to, 20);
    Fill(rule, 254);
    for (const Case& c : cases) {
        TestGame::Get().LoadConfig(c.config);
        ASSERT_EQ(cSystem::Instance().GetEnableMMX(), c.mmx) << c.config;
        ASSERT_TRUE(out.WipeHard(from, to, rule, 1));
        EXPECT_EQ(out.GetPixels()[0], c.hardAtRule254) << c.config;
        EXPECT_EQ(out.GetPixels()[out.GetByteSize() - 1], c.hardAtRule254) << c.config;
    }

    // The plain soft wipe reaches the to bytes where the packed one stops one short.
    TestGame::Get().LoadConfig("[System]\r\nEnableMMX=0\r\n");
    Fill(from, 0);
    Fill(to, 255);
    Fill(rule, 255);
    ASSERT_TRUE(out.WipeSoft(from, to, rule, 200));
    EXPECT_EQ(out.GetPixels()[0], 255);
    TestGame::Get().LoadConfig("[System]\r\nEnableMMX=1\r\n");
    ASSERT_TRUE(out.WipeSoft(from, to, rule, 200));
    EXPECT_EQ(out.GetPixels()[0], 254);
}

}  // namespace
