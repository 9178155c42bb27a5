// The view kernel's frame loops on the builder's standard interface, run under a clock the test
// drives: every presentation is a frame of that clock, and the player's input is sent at chosen
// readings of it, between two frames, as a player would.
#include "foundation/save.h"
#include "game/box_test_support.h"
#include "game/kernel/kernel_sound.h"
#include "game/kernel/kernel_system.h"
#include "game/kernel/view/kernel_view_impl.h"
#include "game/message/msg.h"
#include "game/message/msg_box.h"
#include "game/message/msg_log.h"
#include "game/recording_kernel.h"
#include "game/sound_log.h"
#include "platform/media/clock.h"
#include "tools/gamebuilder/standard_interface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using fixtures::Colour;
using fixtures::Picture;

const Colour kWhite{255, 255, 255};
const Colour kBlack{0, 0, 0};

// A message long enough to be typed over many frames at the slowest speed.
constexpr const char* kLongText = "あいうえおかきくけこさしすせそたちつてとなにぬねの";

// The player's hand on the clock: each sleep moves the clock on by at least one frame and then
// sends the input whose time has come. A loop that runs past the bound is ended by disabling
// input, as a loaded game ends it, so a loop that never leaves fails instead of hanging.
class Player final : public platform::ClockHook {
public:
    static constexpr uint32_t kFrameMs = 16;
    static constexpr uint32_t kBoundMs = 120000;

    explicit Player(platform::WindowId window) : window(window) { platform::SetClockHook(this); }
    ~Player() { platform::SetClockHook(nullptr); }
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    uint32_t Now() override { return now; }
    void Sleep(uint32_t ms) override
    {
        sleeps.push_back(ms);
        now += std::max(ms, kFrameMs);
        if (onFrame) {
            onFrame();
        }
        while (next < steps.size() && steps[next].first <= Elapsed()) {
            steps[next++].second();
        }
        if (Elapsed() > kBoundMs && !stopped) {
            stopped = true;
            ADD_FAILURE() << "the loop did not end";
            cEvents::Instance()->SetEnabled(false);
        }
    }

    // Input at ms after the player started, in the order given.
    void At(uint32_t ms, std::function<void()> step) { steps.emplace_back(ms, std::move(step)); }
    void Key(uint32_t ms, const char* name, bool shift = false)
    {
        At(ms, [this, name, shift] { EXPECT_TRUE(platform::SendScriptKey(window, name, shift, false, false)) << name; });
    }
    void Click(uint32_t ms, int32_t x, int32_t y)
    {
        At(ms, [this, x, y] {
            cEvents::Instance()->SetMousePos(x, y);
            EXPECT_TRUE(platform::SendScriptClick(window, x, y, 0));
        });
    }
    void Move(uint32_t ms, int32_t x, int32_t y)
    {
        At(ms, [x, y] { cEvents::Instance()->SetMousePos(x, y); });
    }

    uint32_t Elapsed() const { return now - start; }
    bool AllSent() const { return next == steps.size(); }

    std::vector<uint32_t> sleeps;  // what each sleep asked for
    std::function<void()> onFrame;

private:
    platform::WindowId window;
    uint32_t now = 5000;
    const uint32_t start = now;
    std::vector<std::pair<uint32_t, std::function<void()>>> steps;
    size_t next = 0;
    bool stopped = false;
};

// Quick saves and loads asked of the kernel, by slot; a load disables input as a loaded game
// does.
struct LoopKernel {
    LoopKernel()
    {
        recording.onSave = [this](int slot) {
            calls.push_back("save " + std::to_string(slot));
            return true;
        };
        recording.onLoad = [this](int slot) {
            calls.push_back("load " + std::to_string(slot));
            cEvents::Instance()->SetEnabled(false);
            return true;
        };
    }
    RecordingKernel recording;
    std::vector<std::string> calls;
};

// The middle of a frame of a layout.
struct Point {
    int32_t x;
    int32_t y;
};
Point Middle(const gamebuilder::TitledPicture& frame)
{
    return {frame.x + frame.picture.Width() / 2, frame.y + frame.picture.Height() / 2};
}

const gamebuilder::Layout& MessageWindow()
{
    static const gamebuilder::Layout layout = gamebuilder::MessageWindowLayout();
    return layout;
}
Point ButtonAt(const std::string& word)
{
    return Middle(FrameOf(MessageWindow(), "SPOT:" + word + ":mask"));
}
cRect RectOf(const gamebuilder::Layout& layout, const std::string& name)
{
    const gamebuilder::TitledPicture& frame = FrameOf(layout, "RECT:" + name);
    return {frame.x, frame.y, frame.picture.Width(), frame.picture.Height()};
}

const gamebuilder::Layout& IndoorMap()
{
    static const gamebuilder::Layout layout = gamebuilder::MapLayout(true);
    return layout;
}

const std::vector<gamebuilder::MenuItem> kMenuItems = {{"A", "A", Colour{200, 0, 0}}, {"B", "B", Colour{0, 0, 200}}};
const gamebuilder::Layout& ImageMenu()
{
    static const gamebuilder::Layout layout = gamebuilder::ImageMenuLayout("menu", kMenuItems);
    return layout;
}

class KernelViewLoops : public BoxTest {
protected:
    void SetUp() override
    {
        BoxTest::SetUp();
        TestGame::Get().LoadConfig(GameConfig());
        gOption.NoEffect = 0;
        gOption.EasyEffect = 0;
        gOption.KeepSkip = 0;
        gOption.HideCursor = 0;
        gOption.NoSystemSE = 1;
        gOption.SpeedNoReaded = 0;
        gOption.SpeedReaded = 0;
        box = cMsgBox::CreateForTest();
        cMsgBox::InstallForTest(box.get());
        box->SetFont(gOption.GetFontName().c_str(), gOption.GetFontBold());
        cSave empty;
        empty.SetLoading(true);
        view->Serialize(empty, true);
        cMsgLog::Instance()->Clear();
        events->SetEnabled(true);
    }
    void TearDown() override
    {
        // A new game, as a fresh program has it: no chapter, backlog, message or sound is left of
        // what the test played. The test's own message window takes the message's end.
        cKernelSystem::Instance()->Reset("");
        cMsgBox::InstallForTest(nullptr);
        events->SetEnabled(true);
        BoxTest::TearDown();
    }

    // The scene of layer 0 (white or black), composed and shown, as before a message.
    void ShowScene(const char* picture)
    {
        ASSERT_TRUE(view->CmdImage(0, picture));
        view->ComposeScene(cScreen::BackInstance());
        cScreen::Instance().Copy(cScreen::BackInstance());
    }
    // A message set for the wait loop, unread.
    void SetMessage(const char* text, const char* voice = "")
    {
        cMsg::Instance()->SetMessage("", text, voice, false);
    }

    Colour DisplayAt(int32_t x, int32_t y) { return ScreenPixel(cScreen::Instance(), x, y); }
    // Whether any pixel of the display inside the rectangle is one the test looks for.
    bool AnyPixel(const cRect& area, const std::function<bool(Colour)>& wanted)
    {
        for (int32_t y = area.y; y < area.y + area.h; ++y) {
            for (int32_t x = area.x; x < area.x + area.w; ++x) {
                if (wanted(DisplayAt(x, y))) {
                    return true;
                }
            }
        }
        return false;
    }
    // Glyphs in the message window's text area: the text is white over a dark window.
    bool TextShown()
    {
        return AnyPixel(RectOf(MessageWindow(), "TEXT"), [](Colour c) { return c.r > 240 && c.g > 240 && c.b > 240; });
    }
    // The skip and auto indicators are yellow, the wait indicator white, at the WAIT rectangle.
    bool IndicatorShown(bool yellow)
    {
        return AnyPixel(RectOf(MessageWindow(), "WAIT"), [yellow](Colour c) {
            return c.r > 140 && c.g > 120 && (yellow ? c.b < c.g - 40 : c.b > 240);
        });
    }

    // The game of these tests, written on the first call: the standard interface, a white and a
    // black scene, the two sides of a map with a place on each, an image menu of two cards and a
    // voice. The configuration that reaches its files by their plain names.
    static const std::string& GameConfig()
    {
        static const std::string config = [] {
            gamebuilder::Game game;
            gamebuilder::AddStandardInterface(game);
            game.Image("img/white.png", Picture(800, 600, kWhite));
            game.Image("img/black.png", Picture(800, 600, kBlack));
            game.Image("map/屋内.mng", IndoorMap());
            game.Image("map/屋外.mng", gamebuilder::MapLayout(false));
            game.Image("map/icon/書斎.mng", gamebuilder::MapIcon("書斎"));
            game.Image("map/icon/公園.mng", gamebuilder::MapIcon("公園"));
            game.Image("menu.mng", ImageMenu());
            game.Sound("voice/v1.ogg", gamebuilder::Tone{.ms = 200});
            // Plays far longer than any test waits for it, however slowly the machine runs.
            game.Sound("voice/long.ogg", gamebuilder::Tone{.ms = 60000, .channels = 1, .rate = 8000});
            return BoxTest::WriteBoxGame(game, "loops");
        }();
        return config;
    }

    LoopKernel kernel;
    cKernelView::impl* const view = static_cast<cKernelView::impl*>(cKernelView::Instance());
    std::unique_ptr<cMsgBox> box;
};

}  // namespace

TEST_F(KernelViewLoops, AClickWhileTypingShowsTheWholeTextAndTheNextClickLeaves)
{
    ShowScene("black.png");
    Player player(window);
    SetMessage(kLongText);
    std::vector<bool> finished;
    player.onFrame = [&] { finished.push_back(cMsg::Instance()->IsFinished()); };
    const Point middle{400, 200};
    player.Click(100, middle.x, middle.y);
    player.Click(400, middle.x, middle.y);
    EXPECT_TRUE(view->RunMessage());
    EXPECT_TRUE(player.AllSent());
    // Typing at the slowest speed is nowhere near the end after a tenth of a second.
    const size_t firstClick = 100 / Player::kFrameMs;
    ASSERT_GT(finished.size(), firstClick + 2);
    EXPECT_FALSE(finished[firstClick - 1]);
    EXPECT_TRUE(finished[firstClick + 1]) << "the frame after the click shows the whole text";
    EXPECT_GE(player.Elapsed(), 400u) << "left only at the second click";
    EXPECT_LT(player.Elapsed(), 400u + 200u);
    EXPECT_EQ(GetGameMode(), GAMEMODE_MESSAGE);
}

TEST_F(KernelViewLoops, TheWholeTextStandsWithTheWaitIndicatorUntilTheAdvanceKey)
{
    ShowScene("black.png");
    gOption.SpeedNoReaded = gOption.SpeedMax;  // everything at once
    Player player(window);
    SetMessage("はい。");
    bool shown = false;
    player.onFrame = [&] { shown = shown || TextShown(); };
    player.Key(600, "Return");
    EXPECT_TRUE(view->RunMessage());
    EXPECT_TRUE(shown);
    EXPECT_GE(player.Elapsed(), 600u);
    // While the text stands the frames are paced.
    EXPECT_EQ(player.sleeps.back(), 62u);
}

// Holding Control while the text is typed completes it and leaves the message without a click; a
// message reached while it is held is shown for one pass only.
TEST_F(KernelViewLoops, HoldingControlLeavesEachMessageAsSoonAsItsTextIsComplete)
{
    ShowScene("black.png");
    Player player(window);
    std::vector<bool> finished;
    player.onFrame = [&] { finished.push_back(cMsg::Instance()->IsFinished()); };
    player.At(200, [this] { EXPECT_TRUE(platform::SendScriptKeyHold(window, "Control", true)); });
    SetMessage(kLongText);
    EXPECT_TRUE(view->RunMessage());
    EXPECT_GE(player.Elapsed(), 200u);
    EXPECT_LT(player.Elapsed(), 200u + 3 * Player::kFrameMs) << "left without a click";
    ASSERT_GE(finished.size(), 2u);
    EXPECT_FALSE(finished[finished.size() - 2]) << "still typing when Control went down";
    const size_t framesBefore = player.sleeps.size();
    SetMessage(kLongText);
    EXPECT_TRUE(view->RunMessage());
    EXPECT_EQ(player.sleeps.size(), framesBefore + 1);
    EXPECT_TRUE(TextShown());
    EXPECT_TRUE(platform::SendScriptKeyHold(window, "Control", false));
}

TEST_F(KernelViewLoops, TheNewSceneFadesInUnlessEffectsAreEased)
{
    for (int eased = 0; eased < 2; ++eased) {
        ShowScene("white.png");
        ASSERT_TRUE(view->CmdImage(0, "black.png"));
        gOption.EasyEffect = uint8_t(eased);
        Player player(window);
        SetMessage("はい。");
        std::vector<uint8_t> scene;  // a pixel above the message window
        player.onFrame = [&] { scene.push_back(DisplayAt(400, 100).r); };
        player.Click(800, 400, 100);
        EXPECT_TRUE(view->RunMessage());
        ASSERT_GE(scene.size(), 3u);
        if (eased) {
            EXPECT_EQ(scene.front(), 0) << "the new scene at once";
        } else {
            EXPECT_GT(scene.front(), 0) << "the first frame still shows the old scene";
            EXPECT_LT(scene[scene.size() / 2], 255);
        }
        EXPECT_EQ(scene.back(), 0);
    }
}

TEST_F(KernelViewLoops, AMessageReachedWhileSkippingIsShownWholeForOnePass)
{
    ShowScene("black.png");
    view->skip = true;
    Player player(window);
    SetMessage(kLongText);
    EXPECT_TRUE(view->RunMessage());
    EXPECT_EQ(player.sleeps.size(), 1u) << "one frame";
    EXPECT_TRUE(TextShown());
    EXPECT_TRUE(IndicatorShown(true));
    EXPECT_TRUE(view->IsSkip());
}

TEST_F(KernelViewLoops, ClickingTheSkipButtonWhileSkippingEndsSkipMode)
{
    ShowScene("black.png");
    view->skip = true;
    Player player(window);
    SetMessage("はい。");
    const Point skip = ButtonAt("SKIP");
    events->SetMousePos(skip.x, skip.y);
    ASSERT_TRUE(platform::SendScriptClick(window, skip.x, skip.y, 0));
    EXPECT_TRUE(view->RunMessage());
    EXPECT_FALSE(view->IsSkip());
}

TEST_F(KernelViewLoops, AutoModeLeavesAMessageWithoutVoiceOnceItsDelayHasPassed)
{
    ShowScene("black.png");
    gOption.SpeedNoReaded = gOption.SpeedMax;
    gOption.WaitByPage = 5;  // 500 ms
    gOption.WaitByChar = 0;
    view->autoMode = true;
    Player player(window);
    bool autoIndicator = false;
    player.onFrame = [&] { autoIndicator = autoIndicator || IndicatorShown(true); };
    SetMessage("はい。");
    EXPECT_TRUE(view->RunMessage());
    EXPECT_GE(player.Elapsed(), 500u);
    EXPECT_LT(player.Elapsed(), 500u + 2 * 62u);
    EXPECT_TRUE(autoIndicator);
    EXPECT_EQ(GetGameMode(), GAMEMODE_MODAL) << "auto mode waits in the modal mode";
}

TEST_F(KernelViewLoops, AutoModeWaitsAsTheTextAsksWhenTheVoiceNeverStarted)
{
    ShowScene("black.png");
    gOption.SpeedNoReaded = gOption.SpeedMax;
    gOption.WaitByPage = 5;
    gOption.WaitByChar = 0;
    view->autoMode = true;
    Player player(window);
    SetMessage("はい。", "missing");
    ASSERT_EQ(cMsg::Instance()->GetAutoDelay(), 0) << "a voiced message";
    EXPECT_TRUE(view->RunMessage());
    EXPECT_GE(player.Elapsed(), 500u);
    EXPECT_LT(player.Elapsed(), 500u + 2 * 62u);
}

TEST_F(KernelViewLoops, AutoModeLeavesAVoicedMessageWhenItsVoiceEnds)
{
    ShowScene("black.png");
    gOption.SpeedNoReaded = gOption.SpeedMax;
    gOption.WaitByPage = 1000;  // far beyond the voice
    view->autoMode = true;
    Player player(window);
    // The voice ends when the third frame has seen it playing, wherever the mixer has got to.
    std::vector<bool> playing;
    player.onFrame = [&] {
        playing.push_back(cKernelSound::Instance()->IsVoicePlaying());
        if (playing.size() == 3) {
            cKernelSound::Instance()->StopVoice();
        }
    };
    ASSERT_TRUE(cKernelSound::Instance()->PlayVoice("long"));
    SetMessage("はい。", "long");
    EXPECT_TRUE(view->RunMessage());
    ASSERT_GE(playing.size(), 3u);
    EXPECT_EQ(std::count(playing.begin(), playing.begin() + 3, true), 3) << "the voice played while the message waited";
    EXPECT_LT(player.Elapsed(), 100000u);
}

TEST_F(KernelViewLoops, CancelEndsAutoModeWithoutAdvancing)
{
    ShowScene("black.png");
    gOption.SpeedNoReaded = gOption.SpeedMax;
    gOption.WaitByPage = 5;
    gOption.WaitByChar = 0;
    view->autoMode = true;
    view->skip = false;
    Player player(window);
    player.Key(100, "Escape");  // CANCEL in the modal mode of auto mode
    player.Click(1000, 400, 100);
    SetMessage("はい。");
    EXPECT_TRUE(view->RunMessage());
    EXPECT_GE(player.Elapsed(), 1000u) << "neither the key nor the delay left the message";
    EXPECT_FALSE(view->IsAuto());
}

TEST_F(KernelViewLoops, AButtonClickedPostsItsWordWhichTheNextPassCarriesOut)
{
    ShowScene("black.png");
    gOption.SpeedNoReaded = gOption.SpeedMax;
    gOption.WaitByPage = 5;
    gOption.WaitByChar = 0;
    Player player(window);
    const Point autoButton = ButtonAt("AUTO");
    player.Click(1000, autoButton.x, autoButton.y);
    SetMessage("はい。");
    EXPECT_TRUE(view->RunMessage());
    EXPECT_TRUE(view->IsAuto()) << "the click turned auto mode on and did not advance";
    // The message began long enough ago: auto mode leaves it at its next pass.
    EXPECT_GE(player.Elapsed(), 1000u);
    EXPECT_LT(player.Elapsed(), 1000u + 3 * 62u);
}

TEST_F(KernelViewLoops, HidingShowsTheSceneAloneAndPollsOftenUntilAClick)
{
    ShowScene("white.png");
    gOption.SpeedNoReaded = gOption.SpeedMax;
    Player player(window);
    std::vector<std::pair<uint32_t, bool>> windowShown;  // per frame: when, and the window at (30, 500)
    player.onFrame = [&] { windowShown.emplace_back(player.Elapsed(), DisplayAt(30, 500) != kWhite); };
    player.Key(200, "Tab");
    player.Click(1200, 400, 100);
    player.Click(1600, 400, 100);
    SetMessage("はい。");
    EXPECT_TRUE(view->RunMessage());
    EXPECT_GE(player.Elapsed(), 1600u) << "the click that shows the window again does not advance";
    int hiddenWaits = 0;
    bool hiddenBetween = true;
    for (size_t i = 0; i < windowShown.size(); ++i) {
        const auto [when, shown] = windowShown[i];
        if (when > 300 && when < 1200) {
            hiddenBetween = hiddenBetween && !shown;
            hiddenWaits += player.sleeps[i] == 30 ? 1 : 0;
        }
    }
    EXPECT_TRUE(hiddenBetween);
    EXPECT_GE(hiddenWaits, 25) << "polled every 30 ms while hidden";
    EXPECT_TRUE(windowShown.back().second) << "shown again";
    for (uint32_t ms : player.sleeps) {
        EXPECT_LE(ms, 62u);
    }
}

TEST_F(KernelViewLoops, TheBacklogOpensOverTheMessageAndCancelReturnsToIt)
{
    ShowScene("white.png");
    gOption.SpeedNoReaded = gOption.SpeedMax;
    Player player(window);
    std::vector<std::pair<uint32_t, Colour>> scene;
    player.onFrame = [&] { scene.emplace_back(player.Elapsed(), DisplayAt(400, 100)); };
    player.Key(200, "Backspace");
    player.Key(800, "Escape");
    player.Click(1200, 400, 100);
    SetMessage("はい。");
    EXPECT_TRUE(view->RunMessage());
    EXPECT_GE(player.Elapsed(), 1200u);
    bool sheet = false;
    for (const auto& [when, colour] : scene) {
        if (when > 300 && when < 800) {
            sheet = sheet || colour != kWhite;
        }
        if (when > 900) {
            EXPECT_EQ(colour, kWhite) << "at " << when;
        }
    }
    EXPECT_TRUE(sheet) << "the backlog's sheet over the scene";
}

// Quick save and quick load from each loop that takes in-game commands; a load ends the loop at
// its next pass.
TEST_F(KernelViewLoops, QuickSaveAndQuickLoadWorkInEveryWaitingLoop)
{
    const Point place = Middle(FrameOf(IndoorMap(), "RECT:P0"));
    const cRect rows = RectOf(gamebuilder::ChoiceBoxLayout(), "TEXT2");
    struct Case {
        const char* loop;
        std::function<void()> run;
    };
    const Case cases[] = {
        {"message",
         [&] {
             SetMessage("はい。");
             EXPECT_TRUE(view->RunMessage());
         }},
        {"choice", [&] { EXPECT_EQ(view->RunSelect({"一\t1", "二\t2"}), 0); }},
        {"map", [&] { EXPECT_EQ(view->RunMap({"屋内:書斎:\t1"}), 0); }},
    };
    for (const Case& c : cases) {
        ShowScene("black.png");
        kernel.calls.clear();
        events->SetEnabled(true);
        Player player(window);
        player.Key(200, "Insert", true);
        player.Key(400, "Delete", true);
        // Would choose, were the loop still running.
        player.Click(1000, rows.x + rows.w / 2, rows.y + 5);
        player.Click(1000, place.x, place.y);
        c.run();
        EXPECT_EQ(kernel.calls, (std::vector<std::string>{"save -1", "load -1"})) << c.loop;
        EXPECT_LT(player.Elapsed(), 400u + 2 * 62u) << c.loop << ": left at the pass after the load";
    }
}

TEST_F(KernelViewLoops, SkipAutoAndCancelSetTheModesAndTheFrameGoesNoFurther)
{
    const auto word = [](const char* w) { return [w] { EXPECT_TRUE(PostCommandWord(w)); }; };
    const auto key = [this](const char* k) { return [this, k] { platform::SendScriptKey(window, k, false, false, false); }; };
    struct Case {
        const char* what;
        std::function<void()> send;
        GameMode mode;
        bool skip, autoMode;          // before
        bool handled;
        bool skipAfter, autoAfter;
    };
    const Case cases[] = {
        {"AUTO button", word("AUTO"), GAMEMODE_MESSAGE, true, false, true, false, true},
        {"AUTO again", word("AUTO"), GAMEMODE_MESSAGE, false, true, true, false, false},
        {"SKIP button", word("SKIP"), GAMEMODE_MESSAGE, false, true, true, true, false},
        {"Page Down", key("PageDown"), GAMEMODE_MESSAGE, false, true, true, true, false},
        {"End", key("End"), GAMEMODE_MESSAGE, true, false, true, false, true},
        {"Escape in the modal mode", key("Escape"), GAMEMODE_MODAL, true, true, true, false, false},
        {"a click", [this] { platform::SendScriptClick(window, 400, 100, 0); }, GAMEMODE_MESSAGE, true, true, false,
         true, true},
        {"Return", key("Return"), GAMEMODE_MESSAGE, true, false, false, true, false},
    };
    for (const Case& c : cases) {
        view->skip = c.skip;
        view->autoMode = c.autoMode;
        c.send();
        ASSERT_TRUE(events->Poll(c.mode)) << c.what;
        EXPECT_EQ(view->HandleSystemKeys(), c.handled) << c.what;
        EXPECT_EQ(view->skip, c.skipAfter) << c.what;
        EXPECT_EQ(view->autoMode, c.autoAfter) << c.what;
    }
}

// Each in-game command with and without a chapter title, by the system sounds it plays. Every
// screen opened is left with Escape, which plays the screen's own sound 14 (so a load screen
// opened silently leaves one 14); the window hidden comes back with it, with sound 6.
TEST_F(KernelViewLoops, EachInGameCommandPlaysItsSoundAndOpensItsScreen)
{
    struct Case {
        const char* word;
        bool chapter;
        std::vector<int> sounds;
    };
    const Case cases[] = {
        {"HIDE", false, {7, 6}}, {"LOG", false, {14, 14}}, {"AUTO", false, {5}},    {"SKIP", false, {5}},
        {"SAVE", true, {14, 14}}, {"SAVE", false, {}},       {"LOAD", true, {14, 14}}, {"LOAD", false, {14}},
    };
    ShowScene("black.png");
    cMsgLog::Instance()->Add(cMsgLog::cData());
    kernel.recording.emptySlots = true;
    for (const Case& c : cases) {
        const std::string what = std::string(c.word) + (c.chapter ? " with a chapter" : "");
        SoundLog sound;
        cKernelSystem::Instance()->SetChapter(c.chapter ? "一" : "");
        Player player(window);
        player.Key(100, "Escape");
        ASSERT_TRUE(PostCommandWord(c.word)) << what;
        ASSERT_TRUE(events->Poll(GAMEMODE_MESSAGE)) << what;
        EXPECT_TRUE(view->HandleSystemKeys()) << what;
        EXPECT_EQ(sound.played, c.sounds) << what;
    }
}

TEST_F(KernelViewLoops, AChoiceClickedShowsOneMoreFrameThenGivesItsNumber)
{
    const cRect rows = RectOf(gamebuilder::ChoiceBoxLayout(), "TEXT3");
    for (int keep = 0; keep < 2; ++keep) {
        ShowScene("black.png");
        gOption.KeepSkip = uint8_t(keep);
        view->skip = true;
        Player player(window);
        uint32_t clicked = 0;
        player.Move(100, 400, rows.y + 26 + 13);
        player.At(300, [&] {
            clicked = player.Elapsed();
            events->SetMousePos(400, rows.y + 26 + 13);
            EXPECT_TRUE(platform::SendScriptClick(window, 400, rows.y + 26 + 13, 0));
        });
        std::vector<uint32_t> frames;
        player.onFrame = [&] { frames.push_back(player.Elapsed()); };
        EXPECT_EQ(view->RunSelect({"一\t1", "二\t2", "三\t3"}), 2);
        size_t after = 0;
        for (uint32_t when : frames) {
            after += when > clicked ? 1 : 0;
        }
        EXPECT_EQ(after, 1u) << "the frame of the click, then the choice";
        EXPECT_EQ(view->skip, keep != 0) << "skip mode ends with a choice unless KeepSkip";
        EXPECT_EQ(GetGameMode(), GAMEMODE_SELECT);
    }
}

// The question asked before a choice stays in the message window under the choice box until a
// choice is made, whether its message was waited on or passed while skipping.
TEST_F(KernelViewLoops, TheMessageBeforeAChoiceStaysInItsWindow)
{
    const cRect rows = RectOf(gamebuilder::ChoiceBoxLayout(), "TEXT2");
    for (const bool skipping : {false, true}) {
        SCOPED_TRACE(skipping ? "skipping" : "waited on");
        ShowScene("black.png");
        gOption.SpeedNoReaded = gOption.SpeedMax;
        view->skip = skipping;
        Player player(window);
        SetMessage("どちらへ行く？");
        if (!skipping) {
            player.Key(200, "Return");
        }
        EXPECT_TRUE(view->RunMessage());
        std::vector<bool> shown;
        player.onFrame = [&] { shown.push_back(TextShown()); };
        const uint32_t chosen = player.Elapsed() + 500;
        player.Move(chosen - 100, rows.x + rows.w / 2, rows.y + 13);
        player.Click(chosen, rows.x + rows.w / 2, rows.y + 13);
        EXPECT_EQ(view->RunSelect({"右\t1", "左\t2"}), 1);
        ASSERT_GE(shown.size(), 5u);
        EXPECT_EQ(std::count(shown.begin(), shown.end(), false), 0) << "frames of the choice without the question";
    }
}

TEST_F(KernelViewLoops, AChoiceThatCannotBeSetUpGivesMinusOne)
{
    Player player(window);
    EXPECT_EQ(view->RunSelect({}), -1);
    EXPECT_EQ(view->RunMap({}), -1);
    EXPECT_EQ(view->RunMenu({}, "menu.mng"), -1);
    EXPECT_TRUE(player.sleeps.empty());
}

TEST_F(KernelViewLoops, TheMapCannotBeHiddenAndItsSideButtonShowsTheOtherSide)
{
    ShowScene("white.png");
    const Point place = Middle(FrameOf(IndoorMap(), "RECT:P0"));
    const Point side = Middle(FrameOf(IndoorMap(), "SPOT:SIDE:mask"));
    Player player(window);
    std::vector<std::pair<uint32_t, Colour>> frames;
    player.onFrame = [&] { frames.emplace_back(player.Elapsed(), DisplayAt(5, 300)); };
    player.Key(200, "Tab");
    player.Move(500, side.x, side.y);
    player.Click(600, side.x, side.y);
    player.Move(800, place.x, place.y);
    player.Click(900, place.x, place.y);
    EXPECT_EQ(view->RunMap({"屋内:書斎:\t1", "屋外:公園:\t2"}), 2) << "the outdoor side's place";
    ASSERT_FALSE(frames.empty());
    Colour indoor = frames.front().second;
    Colour outdoor = frames.back().second;
    EXPECT_NE(indoor, outdoor) << "another map after the side button";
    for (const auto& [when, colour] : frames) {
        if (when < 600) {
            EXPECT_EQ(colour, indoor) << "at " << when << ": the map stays after HIDE";
        }
    }
    EXPECT_EQ(player.sleeps.back(), 62u) << "paced";
    // The map cleared the scene's layers.
    cSave root;
    root.SerializeChild("View", *view);
    EXPECT_EQ(root.GetData().children.at("View")->GetString("Image0"), "");
}

TEST_F(KernelViewLoops, TheImageMenuGivesTheClickedCardOrNothingOnCancel)
{
    const gamebuilder::TitledPicture& card = FrameOf(ImageMenu(), "SPOT:B:enable");
    const Point middle = Middle(card);
    {
        view->skip = true;
        Player player(window);
        player.Move(100, middle.x, middle.y);
        player.Click(200, middle.x, middle.y);
        EXPECT_EQ(view->RunMenu({"A\t1", "B\t2"}, "menu.mng"), 2);
        EXPECT_TRUE(view->skip) << "the image menu leaves skip mode alone";
        EXPECT_EQ(GetGameMode(), GAMEMODE_MODAL);
    }
    {
        Player player(window);
        player.Key(200, "Escape");
        player.Click(400, middle.x, middle.y);
        EXPECT_EQ(view->RunMenu({"A\t1", "B\t2"}, "menu.mng"), 0);
        EXPECT_LT(player.Elapsed(), 400u);
    }
}

TEST_F(KernelViewLoops, DisabledInputEndsEveryLoopAtItsNextPass)
{
    struct Case {
        const char* loop;
        std::function<void()> run;
    };
    const Case cases[] = {
        {"message",
         [&] {
             SetMessage(kLongText);
             EXPECT_TRUE(view->RunMessage());
         }},
        {"choice", [&] { EXPECT_EQ(view->RunSelect({"一\t1", "二\t2"}), 0); }},
        {"map", [&] { EXPECT_EQ(view->RunMap({"屋内:書斎:\t1"}), 0); }},
        {"menu", [&] { EXPECT_EQ(view->RunMenu({"A\t1"}, "menu.mng"), 0); }},
        {"backlog", [&] { EXPECT_TRUE(view->RunLog()); }},
    };
    for (const Case& c : cases) {
        ShowScene("black.png");
        events->SetEnabled(true);
        cMsgLog::Instance()->Add(cMsgLog::cData());
        Player player(window);
        player.At(300, [&] { events->SetEnabled(false); });
        c.run();
        EXPECT_LT(player.Elapsed(), 300u + 2 * 62u) << c.loop;
    }
}
