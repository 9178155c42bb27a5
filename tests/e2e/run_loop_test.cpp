// The run loop while the player acts: messages and a choice, a quick load, the return to the
// title and closing the window unwind a frame loop back to it, and a second copy of the game
// hands over to the first.
#include "e2e/game_process.h"
#include "e2e/records.h"
#include "foundation/stream.h"
#include "graphics/decoders/image_loader.h"
#include "graphics/image.h"
#include "tools/gamebuilder/standard_interface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using state_bytes::Be32;
using state_bytes::IntNode;

// Global variables count (1) and other (2); _start.txt sets count and then waits far longer than
// any test runs, so only the player's command ends the wait; the line after it marks that it did.
gamebuilder::Game WaitingGame()
{
    gamebuilder::Game game;
    game.config.Set("UserFlags", "G1", "count").Set("UserFlags", "G2", "other");
    game.Script("_start.txt",
                "?$count = 1\n"     // 0
                ".wait 100000\n"    // 1
                "?$count = 2\n");   // 2
    return game;
}

// The player's settings give F6 to quitting and F7 to returning to the title.
void AssignFunctionKeys(const GameFolder& folder)
{
    folder.Write("VeskVosk.ini", "[OPRRATE]\r\nCommandF06=22\r\nCommandF07=21\r\n");
}

// The line the input script logs for each question of the game (UTF-8).
std::string Question(const char8_t* text)
{
    return "Vesk! Vosk!\t" + std::string(reinterpret_cast<const char*>(text)) + "\n";
}

const std::string kQuitQuestion = Question(u8"終了しますか？");
const std::string kTitleQuestion = Question(u8"タイトル画面に戻ります");

// The input script's first line: every question is logged to boxes.txt in the game folder.
std::string LogQuestions(const GameFolder& folder)
{
    return "boxes " + folder.Path("boxes.txt") + "\n";
}

// The colour in the middle of a picture the input script wrote, as 0xRRGGBB; -1 when it cannot
// be read.
int64_t MiddleColour(const GameFolder& folder, const std::string& picture)
{
    std::string bytes = folder.Read(picture);
    cStream stream(bytes.data(), static_cast<uint32_t>(bytes.size()));
    cImage image;
    if (bytes.empty() || !ReadImage(stream, image) || image.GetChannels() < 3) {
        return -1;
    }
    // Blue, green, red from the first colour channel on; alpha comes first in four channels.
    const uint8_t* pixel = image.GetPixelAt(image.GetWidth() / 2, image.GetHeight() / 2);
    pixel += image.GetChannels() == 4 ? 1 : 0;
    return (int64_t{pixel[2]} << 16) | (pixel[1] << 8) | pixel[0];
}

std::string GlobalData(int32_t count, int32_t other)
{
    return kGlobalSignature + IntNode({{"UG001", count}, {"UG002", other}});
}

// Whether bytes hold part as a run of bytes.
bool Holds(const std::string& bytes, const std::string& part)
{
    return std::search(bytes.begin(), bytes.end(), part.begin(), part.end()) != bytes.end();
}

// A string entry of a save-tree node: key length, key, value length (16 bits), value.
std::string StringEntry(const std::string& key, const std::string& value)
{
    const auto size = static_cast<uint16_t>(value.size());
    return state_bytes::Text8(key) + static_cast<char>(size >> 8) + static_cast<char>(size & 0xFF) + value;
}

// A message, a choice of two, and three more lines of play with a quick save at the second
// message and a quick load at the third. The load puts the game back at the second message's
// first line, and the assignment whose arrival showed the third message never runs in the game
// it interrupted. Every line runs as many times as count says: 1 + 1 + 10 before the load,
// then 10 + 100.
TEST(RunLoop, QuickLoadResumesAtTheSavedMessage)
{
    gamebuilder::Game game = WaitingGame();
    gamebuilder::AddStandardInterface(game);
    game.Script("_start.txt",
                ".chapter 第一章\n"              // 0
                "?$count = 1\n"                  // 1
                "最初の文章。\n"                  // 2
                ".SELECT\n"                      // 3
                "右へ\n"                          // 4
                "左へ\n"                          // 5
                ".CASE 1\n"                      // 6
                "?$other = 1\n"                  // 7
                ".CASE 2\n"                      // 8
                "?$other = 2\n"                  // 9
                ".END\n"                         // 10
                "?$count = $count + 1\n"         // 11
                "二つ目の文章。\n"                // 12 quick save here
                "?$count = $count + 10\n"        // 13
                "三つ目の文章。\n"                // 14 quick load here
                "?$count = $count + 100\n");     // 15
    GameFolder folder(game);
    ShowTextAtOnce(folder);
    // Two choices stand in rows 26 pixels high from y = 184; the second is "左へ".
    GameProcess run(folder, "+0 key Return\n"
                            "+0 click 400 223\n"
                            "+0 key Insert shift\n"
                            "+0 key Return\n"
                            "+0 key Delete shift\n"
                            "+0 key Return\n"
                            // Still running: the second message was shown again.
                            "+0 grab " + folder.Path("third.png") + "\n"
                            "+0 key Return\n");
    EXPECT_EQ(run.Wait(), 0);
    EXPECT_TRUE(folder.Exists("third.png"));
    EXPECT_EQ(folder.Read("save/global.dat"), GlobalData(122, 2));

    const std::string slot = folder.Read("save/quick1.sav");
    ASSERT_GT(slot.size(), kSlotSignature.size() + kThumbnailBytes);
    EXPECT_EQ(slot.substr(0, kSlotSignature.size()), kSlotSignature);
    const size_t titleAt = kSlotSignature.size() + kThumbnailBytes;
    EXPECT_EQ(slot.substr(titleAt, 7), state_bytes::Text8("第一章"));
    EXPECT_EQ(slot[titleAt + 7], 14);  // "yy/mm/dd.hh:mm"
    const std::string tree = slot.substr(titleAt + 8 + 14);
    EXPECT_TRUE(Holds(tree, StringEntry("Chapter", "第一章")));
    EXPECT_TRUE(Holds(tree, StringEntry("Name", "_start.txt")));
    EXPECT_TRUE(Holds(tree, state_bytes::Text8("LastLine") + Be32(12)));
    EXPECT_FALSE(folder.Exists("save/quick2.sav"));

    // The choice lines and the ".CASE 1" that ended them were read; the skip to the chosen case
    // passed lines 6 to 8 unread.
    EXPECT_EQ(folder.Read("save/readed.dat"),
              kReadSignature + Be32(1) + ReadEntry("_start.txt", {{0, 6}, {9, 15}}));
}

// Quick save at the first message, on to the second, quick load there and play to the end: the
// loaded game runs its own lines once each, and the line that showed the second message in the
// game left behind never runs. Each global counts the runs of its line.
TEST(RunLoop, AQuickLoadRunsOnlyTheLoadedGamesLines)
{
    gamebuilder::Game game;
    gamebuilder::AddStandardInterface(game);
    game.config.Set("UserFlags", "G1", "A").Set("UserFlags", "G2", "BAD");
    game.Script("_start.txt",
                ".chapter 第一話\n"       // 0
                "最初の文。\n"             // 1 quick save here
                "?$A = $A + 1\n"          // 2
                "二つ目の文。\n"           // 3 quick load here
                "?$BAD = $BAD + 1\n"      // 4
                "三つ目の文。\n"           // 5
                "\n");                    // 6
    GameFolder folder(game);
    ShowTextAtOnce(folder);
    GameProcess run(folder, "+0 key Insert shift\n"
                            "+0 key Return\n"
                            "+0 key Delete shift\n"
                            "+0 key Return\n"
                            "+0 key Return\n"
                            "+0 key Return\n");
    EXPECT_EQ(run.Wait(), 0);
    EXPECT_EQ(folder.Read("save/global.dat"), kGlobalSignature + IntNode({{"UG001", 2}, {"UG002", 1}}));
}

// The wait leaves as input goes off, the step returns, and the run loop turns input back on and
// goes on with the configured start script, whose own wait then holds until the player quits.
// The scene shown before is gone: the title starts from a black display.
TEST(RunLoop, ReturnToTitleRunsTheConfiguredStartScript)
{
    constexpr uint32_t kScene = 0x3060C0;
    gamebuilder::Game game = WaitingGame();
    game.Image("img/scene.png", fixtures::Picture(800, 600, fixtures::Colour::Rgb(kScene)));
    game.Script("_start.txt",
                "?$count = 1\n"       // 0
                ".img0 scene.png\n"   // 1
                ".fade 0\n"           // 2  shows it at once
                ".wait 100000\n"      // 3
                "?$count = 2\n");     // 4
    game.config.Set("System", "StartupScript", "title.txt");
    game.Script("title.txt",
                "?$other = 1\n"       // 0
                ".wait 100000\n"      // 1
                "?$other = 2\n");     // 2
    GameFolder folder(game);
    AssignFunctionKeys(folder);
    GameProcess run(folder, LogQuestions(folder) +
                                "answer ok\nanswer yes\n"
                                "+0 grab " + folder.Path("before.png") + "\n"
                                "+0 key F7\n"
                                "+0 grab " + folder.Path("after.png") + "\n"
                                "+0 key F6\n");
    EXPECT_EQ(run.Wait(), 0);
    EXPECT_EQ(folder.Read("boxes.txt"), kTitleQuestion + kQuitQuestion);
    EXPECT_EQ(MiddleColour(folder, "before.png"), kScene);
    EXPECT_EQ(MiddleColour(folder, "after.png"), 0);
    EXPECT_EQ(folder.Read("save/global.dat"), GlobalData(1, 1));
    // "TITLE.TXT" sorts before "_START.TXT".
    EXPECT_EQ(folder.Read("save/readed.dat"),
              kReadSignature + Be32(2) + ReadEntry("title.txt", {{0, 1}}) + ReadEntry("_start.txt", {{0, 3}}));
}

// The player's key, the answer refusing its question, and the question.
struct DeclinedQuestion {
    const char* key;
    const char* answer;
    const std::string& question;
};

class DeclinedQuestionKeepsPlaying : public testing::TestWithParam<DeclinedQuestion> {};

// The click ends the wait once the question has been answered, and the line after it runs.
TEST_P(DeclinedQuestionKeepsPlaying, AtTheSamePlace)
{
    const DeclinedQuestion& c = GetParam();
    gamebuilder::Game game = WaitingGame();
    game.config.Set("System", "StartupScript", "title.txt");
    game.Script("title.txt", "?$other = 1\n");
    GameFolder folder(game);
    AssignFunctionKeys(folder);
    GameProcess run(folder, LogQuestions(folder) + "answer " + c.answer + "\n+0 key " + c.key +
                                "\n+0 click 400 300\n");
    EXPECT_EQ(run.Wait(), 0);
    EXPECT_EQ(folder.Read("boxes.txt"), c.question);
    EXPECT_EQ(folder.Read("save/global.dat"), GlobalData(2, 0));
}

INSTANTIATE_TEST_SUITE_P(RunLoop, DeclinedQuestionKeepsPlaying,
                         testing::Values(DeclinedQuestion{"F7", "cancel", kTitleQuestion},
                                         DeclinedQuestion{"F6", "no", kQuitQuestion}));

// The window goes, the wait leaves, and the run loop ends the run without another step; the
// record is still written.
TEST(RunLoop, QuitThroughTheCloseConfirmationShutsDown)
{
    GameFolder folder(WaitingGame());
    AssignFunctionKeys(folder);
    GameProcess run(folder, LogQuestions(folder) + "answer yes\n+0 key F6\n");
    EXPECT_EQ(run.Wait(), 0);
    EXPECT_EQ(folder.Read("boxes.txt"), kQuitQuestion);
    EXPECT_EQ(folder.Read("save/global.dat"), GlobalData(1, 0));
    EXPECT_EQ(folder.Read("save/readed.dat"), kReadSignature + Be32(1) + ReadEntry("_start.txt", {{0, 1}}));
}

// Two game folders of one product: the copy started second asks the first to come forward and
// ends at once, with no window and no file of its own; the first one plays on.
TEST(RunLoop, SecondCopyHandsOverToTheFirst)
{
    const std::string productId = "e2e-copies-" + std::to_string(getpid());
    gamebuilder::Game game = WaitingGame();
    game.config.Set("System", "ProductID", productId);
    GameFolder first(game);
    GameFolder second(game);
    GameProcess running(first);
    // The first copy has claimed the product once its first line has counted.
    ASSERT_TRUE(WaitForContent(first, "save/global.dat", GlobalData(1, 0)));
    GameProcess later(second);
    EXPECT_EQ(later.Wait(), 0);
    EXPECT_EQ(later.ErrorOutput(),
              "VeskVosk: the game is running already: its window is asked to come to the front, and this copy ends\n");
    EXPECT_FALSE(second.Exists("save"));
    EXPECT_FALSE(second.Exists("VeskVosk.ini"));
    EXPECT_TRUE(running.IsRunning());
}

}  // namespace
