// The ending credits, played against a clock that sets the show's time at every frame: the
// frames at fixed times, with the opacities of the foreground slots and the backgrounds and the
// places of the scrolling ones; the show's end by cancel or by its limit; missing files.
#include "game/extras/kernel_demo.h"

#include "room_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Runs the show's frames at the given times from its start. The show draws a frame, presents it
// unpaced and rests 1 ms: the frame presented before a rest is the show's, and is kept. The rest
// moves the clock on to the next frame's time; after the last one Escape is pressed (when cancel
// is set) or the clock moves a second a frame. Unpaced presentations move it 20 ms, which runs the
// final cross-fade.
class ShowClock final : public platform::ClockHook {
public:
    struct Shown {
        uint32_t time;
        cImage picture;
    };

    ShowClock(std::vector<uint32_t> times, bool cancel) : times(std::move(times)), cancel(cancel)
    {
        platform::SetClockHook(this);
    }
    ~ShowClock() { platform::SetClockHook(nullptr); }
    ShowClock(const ShowClock&) = delete;
    ShowClock& operator=(const ShowClock&) = delete;

    uint32_t Now() override { return now; }
    void Sleep(uint32_t ms) override
    {
        if (ms == 0) {
            pending.DeepCopy(cScreen::Instance());
            now += 20;
            return;
        }
        if (ms != 1) {
            pending.Reset();
            now += ms;
            return;
        }
        if (pending.GetPixels() && frame < times.size()) {
            shown.push_back({times[frame], pending});
        }
        pending = cImage();
        ++frame;
        now = frame < times.size() ? kStart + times[frame] : now + 1000;
        if (frame == times.size() && cancel) {
            EXPECT_TRUE(platform::SendScriptKey(GameWindow(), "Escape", false, false, false));
        }
    }

    static constexpr uint32_t kStart = 500000;
    std::vector<Shown> shown;

private:
    std::vector<uint32_t> times;
    bool cancel;
    uint32_t now = kStart;
    size_t frame = 0;
    cImage pending;
};

class Credits : public RoomTest {
protected:
    void SetUp() override
    {
        RoomTest::SetUp();
        game.Need(RoomGame::kCredits);
        game.Text("end_list0.txt",
                  "; the first list\n"
                  "0 BG 0 wide -40 0\n"
                  "1 FG 0 white 1000\n"
                  "3 FG 0\n"
                  "6 BG 1 wide 0 0\n");
        game.Text("end_list1.txt",
                  "; the second list counts from 5 s\n"
                  "5\n"
                  "0 FG 10 ten 500\n");
    }

    // Runs the show; the frames it presented at the times asked.
    std::vector<ShowClock::Shown> Show(std::vector<uint32_t> times, bool cancel = true)
    {
        ShowClock clock(std::move(times), cancel);
        EXPECT_TRUE(cKernelDemo::Instance()->Run(""));
        return clock.shown;
    }

    static void ExpectNear(fixtures::Colour got, fixtures::Colour expected, const std::string& what)
    {
        EXPECT_TRUE(std::abs(got.r - expected.r) <= 1 && std::abs(got.g - expected.g) <= 1 &&
                    std::abs(got.b - expected.b) <= 1)
            << what << ": " << Describe(got) << " for " << Describe(expected);
    }
    static fixtures::Colour Faded(fixtures::Colour c, int opacity)
    {
        return fixtures::Colour{uint8_t(c.r * opacity / 255), uint8_t(c.g * opacity / 255), uint8_t(c.b * opacity / 255)};
    }
    static fixtures::Colour Grey(int level) { return fixtures::Colour{uint8_t(level), uint8_t(level), uint8_t(level)}; }

    RoomGame& game = RoomGame::Get();
};

}  // namespace

TEST_F(Credits, FramesAtFixedTimesFadeAndScrollByElapsedTime)
{
    struct Expected {
        uint32_t time;
        int background;   // opacity of the background at (400, 150)
        int32_t column;   // the background's column shown there
        int slot0;        // opacity of slot 0's white card
        int slot10;       // opacity of slot 10's white card
    };
    // The background fades in over the default second while it moves left at 40 pixels a second;
    // slot 0 fades in over a second from 1 s and out over the same from 3 s; the second list
    // shows slot 10 at 5 s over half a second; from 6 s the second layer, standing still at
    // x = 0, fades in on top of the first.
    const Expected expected[] = {
        {0, 0, 400, 0, 0},          {500, 127, 420, 0, 0},     {1000, 255, 440, 0, 0},
        {1250, 255, 450, 63, 0},    {1500, 255, 460, 127, 0},  {2000, 255, 480, 255, 0},
        {3000, 255, 520, 255, 0},   {3500, 255, 540, 128, 0},  {4000, 255, 560, 0, 0},
        {5000, 255, 600, 0, 0},     {5250, 255, 610, 0, 127},  {6000, 255, 640, 0, 255},
        {7000, 255, 400, 0, 255},   {10000, 255, 400, 0, 255},
    };
    std::vector<uint32_t> times;
    for (const Expected& e : expected) {
        times.push_back(e.time);
    }
    const std::vector<ShowClock::Shown> shown = Show(times);
    ASSERT_EQ(shown.size(), std::size(expected));
    for (size_t i = 0; i < shown.size(); ++i) {
        const Expected& e = expected[i];
        const cImage& frame = shown[i].picture;
        const std::string at = std::to_string(e.time) + " ms";
        ASSERT_EQ(shown[i].time, e.time);
        ExpectNear(ScreenColour(frame, 400, 150), Faded(RoomGame::BackgroundColumn(e.column), e.background),
                   at + ", background");
        ExpectNear(ScreenColour(frame, 650, 350), Grey(e.slot0), at + ", slot 0");
        ExpectNear(ScreenColour(frame, 650, 500), Grey(e.slot10), at + ", slot 10");
        EXPECT_EQ(Describe(ScreenColour(frame, 400, 50)), Describe(Grey(0))) << at << ": above the background";
    }
    EXPECT_NE(std::find(kernel.seen.begin(), kernel.seen.end(), "BGM112"), kernel.seen.end()) << "the ending music";
}

TEST_F(Credits, ShowEndsAtItsLimitWithoutInput)
{
    const std::vector<ShowClock::Shown> shown = Show({0, 100000, 254999, 255000, 255001, 256000}, false);
    std::vector<uint32_t> times;
    for (const ShowClock::Shown& s : shown) {
        times.push_back(s.time);
    }
    EXPECT_EQ(times, (std::vector<uint32_t>{0, 100000, 254999, 255000})) << "past 255 s nothing more is drawn";
}

TEST_F(Credits, CancelEndsTheShowAtOnce)
{
    const std::vector<ShowClock::Shown> shown = Show({0, 1000});
    EXPECT_EQ(shown.size(), 2u) << "the frame after the cancel is not drawn";
}

TEST_F(Credits, TwoShowsStartAlike)
{
    const std::vector<ShowClock::Shown> first = Show({0, 5000, 6000, 7000});
    const std::vector<ShowClock::Shown> second = Show({0});
    ASSERT_EQ(first.size(), 4u);
    ASSERT_EQ(second.size(), 1u);
    ExpectNear(ScreenColour(first[3].picture, 650, 500), Grey(255), "slot 10 at the end of the first show");
    ExpectNear(ScreenColour(second[0].picture, 650, 500), Grey(0), "slot 10 at the start of the second");
    ExpectNear(ScreenColour(second[0].picture, 400, 150), Grey(0), "the background at the start of the second");
}

TEST_F(Credits, MissingForegroundLayoutEndsTheShowBeforeTheMusic)
{
    game.UseConfig("end_FG2.mng = nowhere/missing\r\n");
    EXPECT_TRUE(Show({0, 1000}).empty());
    EXPECT_EQ(std::find(kernel.seen.begin(), kernel.seen.end(), "BGM112"), kernel.seen.end());
}

TEST_F(Credits, WithoutCreditListsTheMusicPlaysOverBlack)
{
    game.UseConfig("end_list0.txt = nowhere/missing\r\nend_list1.txt = nowhere/missing\r\n");
    const std::vector<ShowClock::Shown> shown = Show({0, 7000});
    ASSERT_EQ(shown.size(), 2u);
    for (const ShowClock::Shown& s : shown) {
        for (const Point& p : {Point{400, 150}, Point{650, 350}, Point{650, 500}}) {
            EXPECT_EQ(Describe(ScreenColour(s.picture, p.x, p.y)), Describe(Grey(0))) << s.time;
        }
    }
    EXPECT_NE(std::find(kernel.seen.begin(), kernel.seen.end(), "BGM112"), kernel.seen.end());
}
