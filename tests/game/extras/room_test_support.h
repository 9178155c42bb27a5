#pragma once
// Shared by the tests of the extras rooms and the ending credits: one game folder written with the
// builder's extras interface, whose files the engine reaches by the names the rooms ask for; a
// clock that runs one step of the test at each presented frame, where it looks at the display
// screen and gives the input of the next frame; and the places and looks of the layouts' spots.
#include "foundation/test_game.h"
#include "game/extras/kernel_room.h"
#include "game/game_window.h"
#include "game/program/events.h"
#include "game/recording_kernel.h"
#include "graphics/screen.h"
#include "platform/input_script/input_script.h"
#include "platform/media/clock.h"
#include "tools/game_folder.h"
#include "tools/gamebuilder/extras_interface.h"
#include "tools/gamebuilder/layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

inline fixtures::Colour ScreenColour(const cImage& screen, int32_t x, int32_t y)
{
    const uint8_t* p = screen.GetPixelAt(x, y);
    return fixtures::Colour{p[2], p[1], p[0]};
}

inline std::string Describe(fixtures::Colour c)
{
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

// Equal within the rounding of one blend.
inline bool Near(fixtures::Colour a, fixtures::Colour b)
{
    return std::abs(a.r - b.r) <= 2 && std::abs(a.g - b.g) <= 2 && std::abs(a.b - b.b) <= 2;
}

// The frame of a layout with that title; a failure when there is none.
inline const gamebuilder::TitledPicture& FrameTitled(const gamebuilder::Layout& layout, const std::string& title)
{
    for (const gamebuilder::TitledPicture& frame : layout.Frames()) {
        if (frame.title == title) {
            return frame;
        }
    }
    ADD_FAILURE() << "no frame " << title;
    static const gamebuilder::TitledPicture none;
    return none;
}

// The middle of a spot's mask.
struct Point {
    int32_t x = 0;
    int32_t y = 0;
};
inline Point SpotCentre(const gamebuilder::Layout& layout, const std::string& spot)
{
    const gamebuilder::TitledPicture& mask = FrameTitled(layout, "SPOT:" + spot + ":mask");
    return {mask.x + mask.picture.Width() / 2, mask.y + mask.picture.Height() / 2};
}

// What the spot looks like at its centre in one of its looks ("enable", "disable", "focus").
inline fixtures::Colour SpotLook(const gamebuilder::Layout& layout, const std::string& spot, const std::string& look)
{
    const gamebuilder::TitledPicture& frame = FrameTitled(layout, "SPOT:" + spot + ":" + look);
    const Point centre = SpotCentre(layout, spot);
    return frame.picture.At(centre.x - frame.x, centre.y - frame.y);
}

// The game folder of the rooms' and credits' tests. Each part (a room's layouts, pictures and
// scripts; the credits' layouts and background) is written the first time a test needs it, since
// drawing the layouts takes a while; the data files are each test's own (Text). Its names reach
// the engine through a path map into its data folder; pictures are named without extension, as
// in the lists, and thumbnails after their expressions.
class RoomGame {
public:
    enum Part { kGallery, kReplay, kViewer, kMusic, kCredits };

    static RoomGame& Get()
    {
        static RoomGame game;
        return game;
    }

    // The replay room's spots, in the lines of "sys_room_replay.txt" a test may use.
    static std::vector<std::string> ReplayEntries()
    {
        return {"1-sc_a", "2-sc_b", "3-OP", "4-missing", "5-_0931ZdH_B", "6-_1051ZeH_A", "7-_0931ZdH_A"};
    }
    // Colours of the solid pictures: the viewer's "img/<name>", the scene viewer's, thumbnails.
    static fixtures::Colour PictureColour(const std::string& name)
    {
        const uint32_t hash = uint32_t(std::hash<std::string>{}(name));
        return fixtures::Colour{uint8_t(40 + hash % 200), uint8_t(40 + (hash >> 8) % 200), uint8_t(40 + (hash >> 16) % 200)};
    }
    static fixtures::Colour ThumbnailColour(const std::string& name) { return PictureColour("sample/" + name); }
    // The credits' background, 1200 pixels wide: each column tells where it comes from.
    static fixtures::Colour BackgroundColumn(int32_t x)
    {
        return fixtures::Colour{30, uint8_t(40 * (x / 256)), uint8_t(x % 256)};
    }

    void Need(Part part)
    {
        if (written[part]) {
            return;
        }
        written[part] = true;
        gamebuilder::Game game;
        switch (part) {
        case kGallery:
            WriteGallery(game);
            break;
        case kReplay:
            replay1 = gamebuilder::ReplayRoomLayout(1, ReplayEntries());
            replay0 = gamebuilder::ReplayRoomLayout(0, ReplayEntries());
            game.Image("sys_room_replay_1.mng", replay1);
            game.Image("sys_room_replay_2.mng", replay0);
            game.Script("sc_a.txt", "?replayed = replayed + 1\n.chapter 思い出\n");
            game.Script("sc_b.txt", "?replayed = 100\n");
            game.Script("0931ZdH.txt", "?scene0931 = 1\n");
            game.Script("1051ZeH.txt", "?scene1051 = 1\n");
            game.Script("OP.txt", "?op_script = 1\n");
            break;
        case kViewer:
            WriteViewer(game);
            break;
        case kMusic:
            WriteMusic(game);
            break;
        case kCredits:
            WriteCredits(game);
            break;
        }
        std::string error;
        EXPECT_TRUE(game.Write(folder.utf8, error)) << error;
    }
    void NeedAll()
    {
        for (Part part : {kGallery, kReplay, kViewer, kMusic, kCredits}) {
            Need(part);
        }
    }

    // Writes a text file of the game (line feeds become CR LF), replacing any before it.
    void Text(const std::string& name, const std::string& text) const
    {
        gamebuilder::Game game;
        game.Text(name, text);
        std::string error;
        EXPECT_TRUE(game.Write(folder.utf8, error)) << error;
    }

    // Loads this game's configuration, its path map after the rules given. Scenes are named
    // without their extension.
    void UseConfig(const std::string& rules = {}) const
    {
        std::string data = folder.relative + "/data";
        std::replace(data.begin(), data.end(), '\\', '/');
        TestGame::Get().LoadConfig("[PathMap]\r\n" + rules + "img/* = " + data + "/img/\\1.png\r\nsample/$* = " + data +
                                   "/sample/\\1\r\nscript/*.txt = " + data + "/script/\\1.txt\r\nscript/* = " + data +
                                   "/script/\\1.txt\r\n* = " + data + "/\\1\r\n");
    }

    gamebuilder::Layout cgRoom;
    gamebuilder::Layout cgPage;
    gamebuilder::Layout replay1;
    gamebuilder::Layout replay0;
    gamebuilder::Layout viewer;
    gamebuilder::Layout music;
    gamebuilder::Layout tracks1;
    gamebuilder::Layout tracks2;

private:
    RoomGame() : folder("rooms") {}

    // The gallery's layouts and digits, the locked thumbnail, thumbnails of one colour each named
    // after the expressions of the CG pages' lines, and the viewer's full-screen pictures.
    void WriteGallery(gamebuilder::Game& game)
    {
        cgRoom = gamebuilder::CgRoomLayout();
        cgPage = gamebuilder::CgPageLayout();
        game.Image("sys_room_cg.mng", cgRoom);
        game.Image("sys_room_cg_main.mng", cgPage);
        for (const char* digits : {"sys_room_cg_num.mng", "sys_room_cg_num2.mng", "sys_room_cg_main_num2.mng",
                                   "sys_room_cg_main_num.mng"}) {
            game.Image(digits, gamebuilder::DigitsLayout(16, 26, 22, fixtures::Colour{255, 255, 170}));
        }
        game.Image("sample/blank.png", gamebuilder::LockedThumbnail());
        for (const char* name : {"one", "two", "three", "locked", "flagged", "bg"}) {
            game.Image("sample/" + std::string(name) + ".mng",
                       gamebuilder::ThumbnailLayout(fixtures::Picture(320, 240, ThumbnailColour(name))));
        }
        for (const char* name : {"pa", "pb", "pc"}) {
            game.Image("img/" + std::string(name) + ".png", fixtures::Picture(800, 600, PictureColour(name)));
        }
    }

    // The viewer's layout and its pictures "img/<base><frame>a", 200 x 400.
    void WriteViewer(gamebuilder::Game& game)
    {
        viewer = gamebuilder::SceneViewerLayout({{"MRMR", "ミロハ"}, {"MRYO", "ヨセラ"}, {"MRPA", "ノワ"}, {"MRKU", "町の人"}});
        game.Image("sys_room_view.mng", viewer);
        for (const char* name : {"st_a0a", "st_a1a", "st_a2a", "st_b0a", "st_c0a", "st_c1a", "st_y0a"}) {
            game.Image("img/" + std::string(name) + ".png", fixtures::Picture(200, 400, PictureColour(name)));
        }
    }

    void WriteMusic(gamebuilder::Game& game)
    {
        std::vector<int> tracks = gamebuilder::Tracks(100, 112);
        for (int track : gamebuilder::Tracks(1, 20)) {
            tracks.push_back(track);
        }
        music = gamebuilder::MusicRoomLayout(tracks);
        tracks1 = gamebuilder::TrackListLayout(gamebuilder::Tracks(100, 112));
        tracks2 = gamebuilder::TrackListLayout(gamebuilder::Tracks(1, 20));
        game.Image("sys_room_music.mng", music);
        game.Image("sys_room_music_1.mng", tracks1);
        game.Image("sys_room_music_2.mng", tracks2);
        game.Image("sys_room_music_anime.mng", gamebuilder::MusicAnimation());
    }

    // Solid white cards in both foreground layouts, and the background "end_wide.png".
    static void WriteCredits(gamebuilder::Game& game)
    {
        gamebuilder::Layout first;
        first.Image("white", 600, 300, fixtures::Picture(100, 100, fixtures::Colour{255, 255, 255}));
        gamebuilder::Layout second;
        second.Image("ten", 600, 450, fixtures::Picture(100, 100, fixtures::Colour{255, 255, 255}));
        game.Image("end_FG.mng", first);
        game.Image("end_FG2.mng", second);
        fixtures::Picture wide(1200, 100);
        for (int32_t x = 0; x < wide.Width(); ++x) {
            wide.Fill(x, 0, 1, wide.Height(), BackgroundColumn(x));
        }
        game.Image("end_wide.png", wide);
    }

    Folder folder;
    bool written[kCredits + 1] = {};
};

// Time for the frame loops, and the test's steps run at presented frames. A frame is a paced
// presentation of a room (a sleep of at least 1 ms); a step sees the frame on the display screen
// and gives the input of the next poll. A step that answers false is not done and runs again at
// the next frame, up to kMaxWait frames (a room may first run an effect of the view kernel).
// After the last step every frame presses Escape, which leaves any room; a loop that still runs
// after that many more frames has input disabled.
class FrameSteps final : public platform::ClockHook {
public:
    using Step = std::function<bool()>;

    explicit FrameSteps(std::vector<Step> steps) : steps(std::move(steps)) { platform::SetClockHook(this); }
    ~FrameSteps() { platform::SetClockHook(nullptr); }
    FrameSteps(const FrameSteps&) = delete;
    FrameSteps& operator=(const FrameSteps&) = delete;

    uint32_t Now() override { return now; }
    void Sleep(uint32_t ms) override
    {
        if (ms == 0) {
            // An unpaced presentation, a frame of an effect; a loop of them alone would never
            // reach a step.
            now += kUnpacedMs;
            if (++presentations > kMaxPresentations) {
                Force();
            }
            return;
        }
        now += ms;
        ++frames;
        if (done < steps.size()) {
            if (steps[done]() || ++waited >= kMaxWait) {
                EXPECT_LT(waited, kMaxWait) << "step " << done << " waited in vain";
                ++done;
                waited = 0;
            }
        } else if (++spare < kSpareFrames) {
            EXPECT_TRUE(platform::SendScriptKey(GameWindow(), "Escape", false, false, false));
        } else {
            Force();
        }
    }

    // Frames a room may take to leave once the steps are done.
    static constexpr int kSpareFrames = 12;
    static constexpr int kMaxWait = 100;
    static constexpr int kMaxPresentations = 200;
    static constexpr uint32_t kUnpacedMs = 16;

    uint32_t now = 100000;
    int frames = 0;
    size_t done = 0;
    int spare = 0;
    int waited = 0;
    int presentations = 0;
    bool forced = false;  // input had to be disabled

private:
    void Force()
    {
        forced = true;
        cEvents::Instance()->SetEnabled(false);
    }

    std::vector<Step> steps;
};

// The rooms' tests: the main window, the spot maps' pointer, a kernel that keeps the script's
// variables and records its seen marks, and steps of input.
class RoomTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = GameWindow();
        ASSERT_NE(window, 0u);
        RoomGame::Get().UseConfig();
        events->SetEnabled(true);
        for (int i = 0; i < 3; ++i) {
            events->Poll(GAMEMODE_IDLE);
        }
        Away();
    }
    void TearDown() override { events->SetEnabled(true); }

    // The pointer off every spot, at the next poll.
    void Away() { events->SetMousePos(799, 599); }

    // A left click at a point, or on the centre of a spot.
    FrameSteps::Step ClickAt(int32_t x, int32_t y)
    {
        return [this, x, y] {
            events->SetMousePos(x, y);
            EXPECT_TRUE(platform::SendScriptClick(window, x, y, 0));
            return true;
        };
    }
    FrameSteps::Step Click(const gamebuilder::Layout& layout, const std::string& spot)
    {
        const Point at = SpotCentre(layout, spot);
        return ClickAt(at.x, at.y);
    }
    FrameSteps::Step Key(const char* name)
    {
        return [this, name] {
            EXPECT_TRUE(platform::SendScriptKey(window, name, false, false, false)) << name;
            return true;
        };
    }
    FrameSteps::Step MoveAway()
    {
        return [this] {
            Away();
            return true;
        };
    }
    // A frame in which only the check runs.
    static FrameSteps::Step Look(std::function<void(const cScreen&)> check)
    {
        return [check] {
            check(cScreen::Instance());
            return true;
        };
    }
    // Waits for the frame that shows the spot in that look (the room back after an effect).
    static FrameSteps::Step Await(const gamebuilder::Layout& layout, const std::string& spot, const std::string& look)
    {
        const Point at = SpotCentre(layout, spot);
        const fixtures::Colour expected = SpotLook(layout, spot, look);
        return [at, expected] { return Near(ScreenColour(cScreen::Instance(), at.x, at.y), expected); };
    }

    // The spot's centre on the display shows the look.
    static void ExpectLook(const cScreen& display, const gamebuilder::Layout& layout, const std::string& spot,
                           const std::string& look)
    {
        const Point at = SpotCentre(layout, spot);
        const fixtures::Colour shown = ScreenColour(display, at.x, at.y);
        EXPECT_TRUE(Near(shown, SpotLook(layout, spot, look)))
            << spot << " in its " << look << " look: " << Describe(shown) << " for " << Describe(SpotLook(layout, spot, look));
    }
    // No look of the spot is drawn at its centre.
    static void ExpectNoSpot(const cScreen& display, const gamebuilder::Layout& layout, const std::string& spot)
    {
        const Point at = SpotCentre(layout, spot);
        const fixtures::Colour shown = ScreenColour(display, at.x, at.y);
        for (const char* look : {"enable", "disable", "focus", "active"}) {
            EXPECT_FALSE(Near(shown, SpotLook(layout, spot, look))) << spot << " is drawn in its " << look << " look";
        }
    }

    // Runs the room with the steps; the room must have left by itself.
    void RunRoom(const char* name, std::vector<FrameSteps::Step> steps)
    {
        FrameSteps frames(std::move(steps));
        EXPECT_TRUE(cKernelRoom::Instance()->Run(name));
        EXPECT_FALSE(frames.forced) << name << ": the room did not leave";
        stepsRun = frames.done;
        framesShown = frames.frames;
        presentations = frames.presentations;
        events->SetEnabled(true);
    }

    platform::WindowId window = 0;
    cEvents* const events = cEvents::Instance();
    RecordingKernel kernel;
    size_t stepsRun = 0;
    int framesShown = 0;
    int presentations = 0;
};
