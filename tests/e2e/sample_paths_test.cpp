// Every path through the bundled sample game played in the real program: both answers of each
// choice, each item of the image menu and each place on the map, to the message after the
// credits. The frame shown at every message is grabbed; none may show the message over an empty
// scene, as the map and the image menu leave one behind them until the script sets the next.
#include "e2e/game_process.h"
#include "e2e/sample_frames.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#ifdef VV_SAMPLE_GAME
namespace {

// Points of the items menu's cards and of the map's places and side button.
struct Point {
    int x, y;
};
constexpr Point kLamp{220, 255}, kBook{400, 255}, kKey{580, 255};
constexpr Point kFirstPlace{200, 225}, kSecondPlace{590, 225}, kSide{710, 558};

struct Path {
    const char* name;
    int firstChoice;  // 1 or 2: the row of the first chapter's choice
    Point item;
    int secondChoice;  // of the second chapter's choice
    bool outdoor;      // the place is on the outdoor side of the map
    Point place;
    int placeMessages;  // the messages the place shows before the story goes on
};

// The study and the kitchen lie indoors; the garden and the pond outside, where the garden's
// scene has two messages, and the pond leads to the same scene.
const Path kPaths[] = {
    {"KeyThenStudy", 1, kKey, 1, false, kFirstPlace, 1},
    {"LampThenKitchen", 2, kLamp, 2, false, kSecondPlace, 1},
    {"BookThenGarden", 1, kBook, 2, true, kFirstPlace, 2},
    {"KeyThenPond", 2, kKey, 1, true, kSecondPlace, 2},
};

void PrintTo(const Path& path, std::ostream* out)
{
    *out << path.name;
}

// The messages between the boxes of the story, from the first of the first chapter.
constexpr int kBeforeFirstChoice = 6;
constexpr int kBeforeItems = 3;
constexpr int kBeforeSave = 6;  // the script's own save screen ends the chapter
constexpr int kBeforeSecondChoice = 3;
constexpr int kBeforeMap = 1;
constexpr int kAfterPlace = 6;  // then the credits, and one message after them

class Messages {
public:
    // Waits for the next message, grabs what it shows and goes on.
    std::string Next()
    {
        ++count;
        return "await poll 2\nawait poll 2\n0 grab $F/" + Name(count) + "\n0 key Return\n";
    }
    // The same, and the game ends there (the question is answered yes).
    std::string Last()
    {
        ++count;
        return "await poll 2\nawait poll 2\n0 grab $F/" + Name(count) + "\n0 close\n";
    }
    std::string Next(int times)
    {
        std::string lines;
        for (int i = 0; i < times; ++i) {
            lines += Next();
        }
        return lines;
    }
    int Count() const { return count; }
    static std::string Name(int n) { return "message" + std::to_string(n) + ".png"; }

private:
    int count = 0;
};

std::string Click(Point p, int poll)
{
    const std::string at = std::to_string(p.x) + " " + std::to_string(p.y);
    return "0 move " + at + "\nawait poll " + std::to_string(poll) + "\n0 click " + at + "\n";
}

std::string Choose(int row)
{
    return std::string("await poll 3\nawait poll 3\n") + (row == 2 ? "0 key Down\nawait poll 3\n" : "") +
           "0 key Return\n";
}

std::string Play(const Path& path, Messages& messages)
{
    std::string script = "answer yes\n# The start-up pictures, then the title menu's START.\n"
                         "await pointer every 100 key Return\nawait poll 1\nawait poll 1\n0 click 400 341\n";
    script += messages.Next(kBeforeFirstChoice) + Choose(path.firstChoice);
    script += messages.Next(kBeforeItems) + "await pointer\nawait poll 1\nawait poll 1\n" + Click(path.item, 1);
    script += messages.Next(kBeforeSave) + "await poll 1\nawait poll 1\nawait poll 1\n0 key Escape\n";
    script += messages.Next(kBeforeSecondChoice) + Choose(path.secondChoice);
    script += messages.Next(kBeforeMap) + "await poll 4\nawait poll 4\n";
    if (path.outdoor) {
        script += Click(kSide, 4) + "await poll 4\nawait poll 4\n";
    }
    script += Click(path.place, 4);
    script += messages.Next(path.placeMessages + kAfterPlace);
    script += "# The credits, cut short.\nawait poll 1\nawait poll 2 every 200 key Escape\n";
    return script + messages.Last();
}

// The scene above the message window.
constexpr Rect kScene{0, 0, 800, 380};

class SamplePaths : public ::testing::TestWithParam<Path> {};

TEST_P(SamplePaths, EveryMessageShowsOverAScene)
{
    const Path& path = GetParam();
    GameFolder game{std::filesystem::path(VV_SAMPLE_GAME)};
    game.Write("VeskVosk.ini", kSampleSettings);
    std::filesystem::create_directories(game.Path("frames"));
    Messages messages;
    const std::string script = Replaced(Play(path, messages), "$F", game.Path("frames"));
    GameProcess run(game, script);
    ASSERT_EQ(run.Wait(120), 0) << "frames so far in " << game.Path("frames");

    for (int n = 1; n <= messages.Count(); ++n) {
        const Frame frame(game.Read("frames/" + Messages::Name(n)));
        ASSERT_TRUE(frame.ok) << "message " << n;
        EXPECT_LT(Black(frame, kScene), 0.5) << "message " << n << " shows over an empty scene";
    }
}

INSTANTIATE_TEST_SUITE_P(EachChoiceItemAndPlace, SamplePaths, ::testing::ValuesIn(kPaths),
                         [](const ::testing::TestParamInfo<Path>& info) { return std::string(info.param.name); });

}  // namespace
#endif
