/*
 * Checks that keyboard focus on a spot map moves the mouse pointer onto the focused spot, so that
 * the next poll in map mode reports that spot as hovered, in a window and in full screen. Each
 * test starts with a settled window and two enabled spots, and goes back to windowed mode when it
 * ends.
 */
#include "game/program/spot_pointer.h"

#include "game/game_window.h"
#include "game/program/events.h"
#include "graphics/image.h"
#include "graphics/spot_map.h"
#include "platform/windows/full_screen.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// A 40 by 20 mask placed at x, y with every byte set to 1. The tests expect focus to land on its
// centre: A at 100, 50 puts the pointer at 120, 60, and B at 300, 400 puts it at 320, 410.
cImage Mask(int x, int y)
{
    cImage mask;
    EXPECT_TRUE(mask.Create(1, 40, 20));
    std::memset(mask.GetPixels(), 1, size_t(mask.GetByteSize()));
    mask.SetPosition(x, y);
    return mask;
}

class SpotPointer : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = GameWindow();
        ASSERT_NE(window, 0u);
        events = cEvents::Instance();
        events->SetEnabled(true);
        // A new window settles its geometry over the first frames.
        for (int i = 0; i < 3; ++i) {
            events->Poll(GAMEMODE_IDLE);
        }
        map.Add("A", "mask", Mask(100, 50));
        map.Add("B", "mask", Mask(300, 400));
        map.EnableAll();
    }
    // Windowed mode again whatever the test did, with one idle poll after the change.
    void TearDown() override
    {
        cMainWindow::Instance()->SetFullScreen(false);
        events->Poll(GAMEMODE_IDLE);
    }

    // Focus only asks for the pointer to move; the hovered spot is read after a poll in map mode.
    const char* HoveredAfterPoll()
    {
        events->Poll(GAMEMODE_MAP);
        return map.GetHovered();
    }

    platform::WindowId window = 0;
    cEvents* events = nullptr;
    cSpotMap map;
};

}  // namespace

TEST_F(SpotPointer, KeyboardFocusPutsThePointerOnTheSpotTheNextFrameHovers)
{
    map.FocusNext();
    const char* hovered = HoveredAfterPoll();
    ASSERT_NE(hovered, nullptr);
    EXPECT_STREQ(hovered, "A");
    EXPECT_EQ(events->GetMouseX(), 120);
    EXPECT_EQ(events->GetMouseY(), 60);
    map.FocusNext();
    hovered = HoveredAfterPoll();
    ASSERT_NE(hovered, nullptr);
    EXPECT_STREQ(hovered, "B");
}

TEST_F(SpotPointer, FocusWorksInFullScreen)
{
    ASSERT_TRUE(cMainWindow::Instance()->SetFullScreen(true));
    ASSERT_TRUE(platform::IsWindowFullScreen(window));
    ASSERT_TRUE(map.SetFocus("B"));
    const char* hovered = HoveredAfterPoll();
    ASSERT_NE(hovered, nullptr);
    EXPECT_STREQ(hovered, "B");
    EXPECT_EQ(events->GetMouseX(), 320);
    EXPECT_EQ(events->GetMouseY(), 410);
}
