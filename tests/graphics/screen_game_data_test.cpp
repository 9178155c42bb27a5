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

// A rule from an 8-bit grey bitmap of 3 x 2 pixels, stored bottom row first, rows padded to 4.
TEST(ScreenGameData, RuleIsReadFromAPictureFile)
{
    const uint8_t bmp[] = {
        'B', 'M', 62, 0, 0, 0,  // signature, file size
        0, 0, 0, 0,             // reserved
        54, 0, 0, 0,            // pixel data offset
        40, 0, 0, 0,            // information header size
        3, 0, 0, 0,             // width
        2, 0, 0, 0,             // height: rows bottom-up
        1, 0, 8, 0,             // planes, bits per pixel
        0, 0, 0, 0, 8, 0, 0, 0,  // compression, image size
        0, 0, 0, 0, 0, 0, 0, 0,  // resolution
        0, 0, 0, 0, 0, 0, 0, 0,  // colours used, important
        40, 50, 60, 0,          // bottom row and its pad byte
        10, 20, 30, 0,          // top row
    };
    TestGame::Get().Write("rule_3x2.bmp", std::string(reinterpret_cast<const char*>(bmp), sizeof(bmp)));

    cScreen rule;
    Fill(rule, 99);  // nothing of what was there stays
    ASSERT_TRUE(rule.LoadRuleImage(TestGame::Get().Literal("rule_3x2.bmp").c_str()));
    const uint8_t expected[2][4] = {{10, 20, 30, 0}, {40, 50, 60, 0}};
    for (int32_t y = 0; y < 3; ++y) {
        for (int32_t x = 0; x < 4; ++x) {
            int value = y < 2 ? expected[y][x] : 0;
            for (int c = 0; c < 3; ++c) {
                EXPECT_EQ(rule.GetPixelAt(x, y)[c], value) << "x " << x << " y " << y << " channel " << c;
            }
        }
    }
    const uint8_t* last = rule.GetPixels() + rule.GetByteSize() - 3;
    EXPECT_EQ(last[0] | last[1] | last[2], 0);

    // A file that cannot be read leaves the screen as it was.
    ASSERT_FALSE(rule.LoadRuleImage(TestGame::Get().Literal("no_such_rule.bmp").c_str()));
    EXPECT_EQ(rule.GetPixelAt(1, 0)[0], 20);
}

}  // namespace
