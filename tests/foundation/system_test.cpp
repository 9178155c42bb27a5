/*
 * Checks that cSystem takes its product, startup script, screen size, MMX switch and info texts
 * from the [System] and [Info] sections that TestGame::LoadConfig loads. Objects come from
 * cSystem::Create or the shared Instance, and a later load reaches both, including one made before
 * that load. Section and key names match in any case, and a key a later load leaves out keeps its
 * last value.
 */
#include "foundation/system.h"

#include "test_game.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

TEST(System, ConfigurationWithoutItsSectionsGivesTheInitialValues)
{
    // Only another section is given, so every fact stays at its initial value: 800 by 600, MMX on
    // and empty info texts.
    TestGame::Get().LoadConfig("[Other]\nName=not this\n");
    std::unique_ptr<cSystem> system = cSystem::Create();
    EXPECT_STREQ(system->GetProductID(), "ZEMBRAK");
    EXPECT_STREQ(system->GetStartupScript(), "_start.txt");
    EXPECT_EQ(system->GetScreenSizeW(), 800);
    EXPECT_EQ(system->GetScreenSizeH(), 600);
    EXPECT_TRUE(system->GetEnableMMX());
    EXPECT_STREQ(system->GetName(), "");
    EXPECT_STREQ(system->GetVendor(), "");
    EXPECT_STREQ(system->GetVersion(), "");
    EXPECT_STREQ(system->GetRelease(), "");
}

TEST(System, ValuesFollowEachLoadAndKeepWhatALaterLoadLeavesOut)
{
    TestGame& game = TestGame::Get();
    game.LoadConfig("[System]\nProductID=VV\nStartupScript=title.txt\nScreenSizeW=1024\nScreenSizeH=768\n"
                    "EnableMMX=0\n[Info]\nName=ヴェスク\nVendor=V\nVersion=1.0\nRelease=2026\n");
    std::unique_ptr<cSystem> system = cSystem::Create();
    cSystem& shared = cSystem::Instance();
    EXPECT_EQ(shared.GetScreenSizeW(), 1024);
    // The lower-case section and key still set the height, while width, MMX and the other info
    // keys are absent here and keep what the first load gave.
    game.LoadConfig("[system]\nscreensizeh=480\n[Info]\nVersion=1.1\n");
    for (cSystem* s : {system.get(), &shared}) {
        EXPECT_STREQ(s->GetProductID(), "VV");
        EXPECT_STREQ(s->GetStartupScript(), "title.txt");
        EXPECT_EQ(s->GetScreenSizeW(), 1024);
        EXPECT_EQ(s->GetScreenSizeH(), 480);
        EXPECT_FALSE(s->GetEnableMMX());
        EXPECT_STREQ(s->GetName(), "ヴェスク");
        EXPECT_STREQ(s->GetVendor(), "V");
        EXPECT_STREQ(s->GetVersion(), "1.1");
        EXPECT_STREQ(s->GetRelease(), "2026");
    }
}

TEST(System, MmxIsOnForTrueOnAndNonZeroNumbers)
{
    struct Case {
        const char* value;
        bool enabled;
    };
    // "yes" is neither a switch word nor a number and reads off, while an empty value reads on,
    // even straight after "yes" turned it off.
    const Case cases[] = {
        {"true", true}, {"ON", true}, {"5", true}, {"-1", true},
        {"0", false}, {"off", false}, {"yes", false}, {"", true},
    };
    for (const Case& c : cases) {
        TestGame::Get().LoadConfig(std::string("[System]\nEnableMMX=") + c.value + "\n");
        EXPECT_EQ(cSystem::Create()->GetEnableMMX(), c.enabled) << c.value;
    }
}

TEST(System, ScreenSizeIsHeldToAUsableRange)
{
    struct Case {
        const char* value;
        int size;
    };
    // Sizes are held to 1..8192, and a text too large for an int, such as 99999999999, still comes
    // out as 8192.
    const Case cases[] = {
        {"640", 640}, {"0", 1}, {"-5", 1}, {"8192", 8192}, {"8193", 8192}, {"99999999999", 8192},
    };
    for (const Case& c : cases) {
        TestGame::Get().LoadConfig(std::string("[System]\nScreenSizeW=") + c.value + "\nScreenSizeH=" + c.value + "\n");
        std::unique_ptr<cSystem> system = cSystem::Create();
        EXPECT_EQ(system->GetScreenSizeW(), c.size) << c.value;
        EXPECT_EQ(system->GetScreenSizeH(), c.size) << c.value;
    }
}

}  // namespace
