// The scene viewer, played through the event pump: stepping through entries, frames and lists with
// wrap-around, the buttons that would lead nowhere hidden, and the groups behind "YOSE".
#include "game/extras/kernel_room.h"

#include "room_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class SceneViewer : public RoomTest {
protected:
    void SetUp() override
    {
        RoomTest::SetUp();
        game.Need(RoomGame::kViewer);
        // MRMR: list 0 holds st_a (3 frames) and st_b (1 frame), list 1 holds st_c (2 frames).
        game.Text("sys_room_view.txt",
                  "MRMR st_a 0 3\nMRMR st_b 0 1\nMRMR st_c 1 2\nMRMR st_x 5 1\nMRMR st_x 0 17\nMRYO st_y 0 1\n");
    }

    // The picture standing on the stage: its bottom centre is at (250, 600).
    static std::string Standing(const cScreen& display)
    {
        const fixtures::Colour colour = ScreenColour(display, 250, 580);
        for (const char* name : {"st_a0a", "st_a1a", "st_a2a", "st_b0a", "st_c0a", "st_c1a", "st_y0a"}) {
            if (Near(colour, RoomGame::PictureColour(name))) {
                return name;
            }
        }
        return "(none)";
    }

    // Clicks the spot and notes the picture of the frame after it, with the pointer moved away.
    void Step(std::vector<FrameSteps::Step>& steps, const std::string& spot)
    {
        steps.push_back(Click(game.viewer, spot));
        steps.push_back(MoveAway());
        steps.push_back(Look([this](const cScreen& display) { shown.push_back(Standing(display)); }));
    }

    RoomGame& game = RoomGame::Get();
    std::vector<std::string> shown;
};

}  // namespace

TEST_F(SceneViewer, EntriesFramesAndListsWrapOneStepEitherWay)
{
    std::vector<FrameSteps::Step> steps = {Look([this](const cScreen& display) { shown.push_back(Standing(display)); })};
    for (const char* spot : {"CP", "C", "F", "FP", "FP", "P", "F", "PP", "CP", "C"}) {
        Step(steps, spot);
    }
    RunRoom("VIEW", steps);
    const std::vector<std::string> expected = {
        "st_a0a",  // the first entry of the first list, frame 0
        "st_b0a",  // CP on the first entry: the last entry of the list
        "st_a0a",  // C on the last: back to the first
        "st_a1a", "st_a0a",
        "st_a2a",  // FP on frame 0: the last frame
        "st_c0a",  // P: the next list, frame 2 of its 2 wrapping to 0
        "st_c1a",
        "st_a1a",  // PP from list 1: list 0, entry 0 and frame 1 kept
        "st_b0a", "st_a0a",
    };
    EXPECT_EQ(shown, expected);
}

TEST_F(SceneViewer, ButtonsThatWouldLeadNowhereAreHidden)
{
    std::vector<FrameSteps::Step> steps = {Look([&](const cScreen& display) {
        // st_a: two lists, two entries, three frames: every stepper is offered.
        for (const char* spot : {"P", "PP", "C", "CP", "F", "FP"}) {
            ExpectLook(display, game.viewer, spot, "enable");
        }
        for (const char* spot : {"MRYO", "MRPA", "MRKU"}) {
            ExpectNoSpot(display, game.viewer, spot);
        }
        ExpectLook(display, game.viewer, "MRMR", "enable");
    })};
    steps.push_back(Click(game.viewer, "CP"));
    steps.push_back(MoveAway());
    steps.push_back(Look([&](const cScreen& display) {
        // st_b has one frame.
        ExpectNoSpot(display, game.viewer, "F");
        ExpectNoSpot(display, game.viewer, "FP");
        ExpectLook(display, game.viewer, "C", "enable");
    }));
    steps.push_back(Click(game.viewer, "P"));
    steps.push_back(MoveAway());
    steps.push_back(Look([&](const cScreen& display) {
        // List 1 has one entry.
        ExpectNoSpot(display, game.viewer, "C");
        ExpectNoSpot(display, game.viewer, "CP");
        ExpectLook(display, game.viewer, "F", "enable");
    }));
    RunRoom("VIEW", steps);
    EXPECT_EQ(stepsRun, 7u);
}

TEST_F(SceneViewer, YoseShowsTheOtherGroupsAndAGroupOpensItsPictures)
{
    std::vector<FrameSteps::Step> steps = {Click(game.viewer, "YOSE"), MoveAway(), Look([&](const cScreen& display) {
                                               ExpectLook(display, game.viewer, "MRYO", "enable");
                                               ExpectLook(display, game.viewer, "MRKU", "enable");
                                           })};
    Step(steps, "MRYO");
    steps.push_back(Look([&](const cScreen& display) {
        // One list, one entry, one frame; and the other groups hidden again.
        for (const char* spot : {"P", "PP", "C", "CP", "F", "FP", "MRYO"}) {
            ExpectNoSpot(display, game.viewer, spot);
        }
    }));
    RunRoom("VIEW", steps);
    EXPECT_EQ(shown, std::vector<std::string>{"st_y0a"});
    EXPECT_EQ(stepsRun, 7u);
}

TEST_F(SceneViewer, AGroupWithoutPicturesEndsTheCommand)
{
    RunRoom("VIEW", {Click(game.viewer, "YOSE"), Click(game.viewer, "MRPA"),
                     Look([](const cScreen&) { ADD_FAILURE() << "a frame after the empty group"; })});
    EXPECT_EQ(stepsRun, 2u);
}
