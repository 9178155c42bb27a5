// The backlog screen on the builder's backlog files, run as the backlog loop runs it: opened on a
// work screen, then each frame the frame's command, the work screen copied to the display and
// the box drawn over it. What it shows is read back from the display.
#include "game/boxes/log_box.h"

#include "foundation/sound/sound_fixtures.h"
#include "game/box_test_support.h"
#include "game/kernel/kernel_sound.h"
#include "game/message/msg_log.h"
#include "game/sound_log.h"
#include "tools/gamebuilder/standard_interface.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using fixtures::Colour;
using fixtures::Picture;

constexpr const char* kGothic = "ＭＳ ゴシック";

struct Entry {
    std::string name;
    std::string text;
    std::string voice;
};

// Each voice a tone of its own pitch.
struct Voice {
    const char* name;
    double frequency;
};
const Voice kVoices[] = {{"YO_01", 441}, {"KA_02", 882}, {"X_ETC", 1323}};

class LogBoxTest : public BoxTest {
protected:
    void SetUp() override
    {
        BoxTest::SetUp();
        layout = gamebuilder::BacklogLayout();
        faces = gamebuilder::BacklogFaces({"YO", "KA", "ETC"});
        game.Image("sys_if_log.mng", layout);
        game.Image("sys_if_log_cur.png", gamebuilder::BacklogCursor());
        game.Image("sys_if_log_face.mng", faces);
        for (const Voice& voice : kVoices) {
            game.Sound(std::string("voice/") + voice.name + ".ogg", gamebuilder::Tone{.frequency = voice.frequency});
        }
        bar = Rect("RECT:BAR");
        cMsgLog::Instance()->Clear();
    }
    void TearDown() override
    {
        box->Close();
        cMsgLog::Instance()->Clear();
        cKernelSound::Instance()->StopAll();
        BoxTest::TearDown();
    }

    cRect Rect(const std::string& title)
    {
        const gamebuilder::TitledPicture& frame = FrameOf(layout, title);
        return cRect(frame.x, frame.y, frame.picture.Width(), frame.picture.Height());
    }
    cRect Slot(const char* kind, int slot) { return Rect(StrFormat("RECT:%s%d", kind, slot)); }

    // The backlog, oldest first, so the last entry is the newest (index 0).
    void Fill(const std::vector<Entry>& entries)
    {
        for (const Entry& e : entries) {
            cMsgLog::cData data;
            data.name = e.name;
            data.text = e.text;
            data.voice = e.voice;
            data.face = e.voice.empty() ? "" : e.voice[0] == 'X' ? "ETC" : e.voice.substr(0, 2);
            cMsgLog::Instance()->Add(data);
        }
    }
    // n entries named "名前<index>", index 0 the newest.
    void FillNamed(int n)
    {
        std::vector<Entry> entries;
        for (int i = n - 1; i >= 0; --i) {
            entries.push_back({StrFormat("名前%d", i), "本文", ""});
        }
        Fill(entries);
    }

    bool Open(const std::string& folder)
    {
        UseGame(game, folder);
        work.Fill(RgbColor{0, 0, 0});
        return box->Open(work);
    }
    // One frame of the loop: the command, then the picture.
    void Run(CommandId command)
    {
        box->Input(command);
        display.Copy(work);
        ASSERT_TRUE(box->Draw(display));
    }
    void ClickAt(int32_t x, int32_t y) { Run(Click(GAMEMODE_MODAL, x, y)); }
    // A frame with the pointer at the point and the left button held there.
    void DragTo(int32_t x, int32_t y)
    {
        const CommandId command = PointAt(GAMEMODE_MODAL, x, y);
        Button(true);
        Run(command);
    }
    void ClickButton(const char* name)
    {
        const cRect r = Rect(StrFormat("SPOT:%s:mask", name));
        ClickAt(r.x + r.w / 2, r.y + r.h / 2);
    }

    // The top of the cursor on the bar, found by its light top against the dark track and its
    // greyer frame.
    int32_t CursorTop()
    {
        for (int32_t y = bar.y; y < bar.y + bar.h; ++y) {
            if (ScreenPixel(display, bar.x + bar.w / 2, y).r > 200) {
                return y;
            }
        }
        return -1;
    }
    // Where the cursor stands for a position, with the bar's travel.
    int32_t CursorFor(int position, int maximum, int32_t travel)
    {
        return bar.y + travel - (maximum > 0 ? travel * position / maximum : 0);
    }

    // The display shows these names in slots 0 to 3 ("" for none) with their texts' lines:
    // compared with the same texts drawn over the work screen by the canvas itself.
    void ExpectSlots(const std::vector<std::vector<std::string>>& slots)
    {
        cScreen expected;
        expected.Copy(work);
        ASSERT_TRUE(cCanvas::SetTextFont(kGothic, 20, false));
        cCanvas::SetTextColor(RgbColor{255, 255, 255});
        for (int i = 0; i < 4; ++i) {
            const cRect text = Slot("TEXT", i);
            for (size_t line = 0; line < slots[size_t(i)].size(); ++line) {
                expected.DrawText(slots[size_t(i)][line].c_str(), text.x, text.y + 20 * int32_t(line));
            }
            EXPECT_TRUE(SameArea(display, expected, text)) << "slot " << i << " should show \""
                                                           << (slots[size_t(i)].empty() ? "" : slots[size_t(i)][0])
                                                           << "\"";
        }
    }

    cLogBox* const box = cLogBox::Instance();
    gamebuilder::Game game;
    gamebuilder::Layout layout;
    gamebuilder::Layout faces;
    cRect bar;
    cScreen work;
    cScreen display;
};

TEST_F(LogBoxTest, AShortBacklogStaysAtTheBottomAndLeavesTheTopSlotEmpty)
{
    FillNamed(3);
    ASSERT_TRUE(Open("log_short"));
    Run(NONE);
    const int32_t bottom = bar.y + bar.h - gamebuilder::kBacklogCursorHeight;
    EXPECT_EQ(CursorTop(), bottom);
    ExpectSlots({{"名前0", "本文"}, {"名前1", "本文"}, {"名前2", "本文"}, {}});
    ClickButton("UP");
    EXPECT_EQ(CursorTop(), bottom);
    ExpectSlots({{"名前0", "本文"}, {"名前1", "本文"}, {"名前2", "本文"}, {}});
}

TEST_F(LogBoxTest, UpAndDownButtonsAndTheWheelPageOneEntryAtATime)
{
    FillNamed(10);
    ASSERT_TRUE(Open("log_paging"));
    const int32_t travel = bar.h - gamebuilder::kBacklogCursorHeight;
    for (int position = 1; position <= 6; ++position) {
        ClickButton("UP");
        EXPECT_EQ(CursorTop(), CursorFor(position, 6, travel)) << position;
    }
    ExpectSlots({{"名前6", "本文"}, {"名前7", "本文"}, {"名前8", "本文"}, {"名前9", "本文"}});
    EXPECT_EQ(CursorTop(), bar.y) << "the oldest entries put the cursor at the top";
    ClickButton("UP");
    EXPECT_EQ(CursorTop(), bar.y);
    ExpectSlots({{"名前6", "本文"}, {"名前7", "本文"}, {"名前8", "本文"}, {"名前9", "本文"}});

    ClickButton("DOWN");
    EXPECT_EQ(CursorTop(), CursorFor(5, 6, travel));
    // The wheel towards the player pages to newer entries, away from the player to older ones.
    ASSERT_TRUE(platform::SendScriptWheel(window, 400, 300, false));
    const CommandId down = Frame(GAMEMODE_MODAL);
    EXPECT_EQ(down, PAGEDOWN);
    Run(down);
    EXPECT_EQ(CursorTop(), CursorFor(4, 6, travel));
    ASSERT_TRUE(platform::SendScriptWheel(window, 400, 300, true));
    const CommandId up = Frame(GAMEMODE_MODAL);
    EXPECT_EQ(up, PAGEUP);
    Run(up);
    EXPECT_EQ(CursorTop(), CursorFor(5, 6, travel));
    ExpectSlots({{"名前5", "本文"}, {"名前6", "本文"}, {"名前7", "本文"}, {"名前8", "本文"}});
}

TEST_F(LogBoxTest, DraggingOnTheBarPicksThePositionClamped)
{
    // A cursor of 200 pixels leaves a travel of 272 on the bar of 472, so the lower part of the
    // bar computes positions below the newest.
    game.Image("sys_if_log_cur.png", Picture(24, 200, Colour{255, 255, 255}));
    FillNamed(10);
    ASSERT_TRUE(Open("log_drag"));
    const int32_t travel = 272;
    ASSERT_EQ(bar.h - 200, travel);
    struct Case {
        int32_t dy;
        int position;
    };
    const Case cases[] = {{0, 6}, {45, 6}, {46, 5}, {136, 3}, {271, 1}, {400, 0}, {471, 0}, {136, 3}};
    for (const Case& c : cases) {
        DragTo(bar.x + bar.w / 2, bar.y + c.dy);
        EXPECT_EQ(CursorTop(), CursorFor(c.position, 6, travel)) << "dragged to " << c.dy;
    }
    // Off the bar, or with the button up, nothing moves.
    DragTo(bar.x + bar.w, bar.y);
    DragTo(bar.x - 1, bar.y);
    DragTo(bar.x, bar.y + bar.h);
    EXPECT_EQ(CursorTop(), CursorFor(3, 6, travel));
    PointAt(GAMEMODE_MODAL, bar.x, bar.y);
    Button(false);
    Run(NONE);
    EXPECT_EQ(CursorTop(), CursorFor(3, 6, travel));
}

TEST_F(LogBoxTest, DraggingToTheEndsOfTheBarShowsTheOldestAndTheNewest)
{
    FillNamed(10);
    ASSERT_TRUE(Open("log_drag_ends"));
    DragTo(bar.x, bar.y);
    ExpectSlots({{"名前6", "本文"}, {"名前7", "本文"}, {"名前8", "本文"}, {"名前9", "本文"}});
    DragTo(bar.x + bar.w - 1, bar.y + bar.h - 1);
    ExpectSlots({{"名前0", "本文"}, {"名前1", "本文"}, {"名前2", "本文"}, {"名前3", "本文"}});
}

TEST_F(LogBoxTest, EmptyLinesOfATextVanish)
{
    Fill({{"", "一行目\n\n二行目\n", ""}, {"ユキ", " 先頭の空白 \n\n\n", ""}});
    ASSERT_TRUE(Open("log_lines"));
    Run(NONE);
    // A narration has no name line, but its text still starts one line down.
    ExpectSlots({{"ユキ", "先頭の空白"}, {"", "一行目", "二行目"}, {}, {}});
}

TEST_F(LogBoxTest, VoicedEntriesShowTheirFacesAndReplayTheirVoiceWhenClicked)
{
    Fill({{"カイ", "また明日。", "KA_02"}, {"", "風が吹いた。", "X_ETC"}, {"", "誰かの声。", ""},
          {"ヨウ", "おはよう。", "YO_01"}});
    sound_fixtures::OpenDevice device;
    gOption.VolumeVO = 100;
    cKernelSound::Instance()->ApplyVolumes();
    ASSERT_TRUE(Open("log_faces"));
    Run(NONE);

    const char* const keys[4] = {"YO", nullptr, "ETC", "KA"};
    for (int slot = 0; slot < 4; ++slot) {
        const cRect face = Slot("FACE", slot);
        if (!keys[slot]) {
            EXPECT_TRUE(SameArea(display, work, face)) << "no voice, no face in slot " << slot;
            continue;
        }
        const Picture& portrait = FrameOf(faces, std::string("IMAGE:") + keys[slot]).picture;
        EXPECT_TRUE(Near(ScreenPixel(display, face.x + 50, face.y + 20), portrait.At(50, 20))) << "slot " << slot;
        EXPECT_TRUE(Near(ScreenPixel(display, face.x + 50, face.y + 90), portrait.At(50, 90))) << "slot " << slot;
    }

    // A click where slot 1 would show a face plays nothing.
    const cRect none = Slot("FACE", 1);
    ClickAt(none.x + 50, none.y + 50);
    EXPECT_FALSE(cKernelSound::Instance()->IsVoicePlaying());

    const double expected[4] = {441, 0, 1323, 882};
    for (int slot : {2, 0, 3}) {
        const cRect face = Slot("FACE", slot);
        ClickAt(face.x + 50, face.y + 50);
        ASSERT_TRUE(cKernelSound::Instance()->IsVoicePlaying()) << "slot " << slot;
        const std::vector<int16_t> out = device.Pull(4410);
        EXPECT_NEAR(sound_fixtures::MeasureFrequency(out.data(), 4410, 2, 44100), expected[slot], 5) << "slot " << slot;
    }
}

// A face that lies under the UP button: one click scrolls and replays the voice of the face
// clicked, although scrolling has rebuilt the faces by then.
TEST_F(LogBoxTest, AClickThatScrollsOverAFacePlaysTheFaceClicked)
{
    const cRect up = Rect("SPOT:UP:mask");
    const int32_t x = up.x + up.w / 2;
    const int32_t y = up.y + up.h / 2;
    gamebuilder::Layout faceUnderUp;
    for (const gamebuilder::TitledPicture& frame : layout.Frames()) {
        const bool moved = frame.title == "RECT:FACE0";
        faceUnderUp.Frame(frame.title, moved ? x - 50 : frame.x, moved ? y - 50 : frame.y, frame.picture);
    }
    game.Image("sys_if_log.mng", faceUnderUp);
    Fill({{"", "五", "KA_05"}, {"", "四", "YO_04"}, {"", "三", "KA_03"}, {"", "二", "YO_02"}, {"", "一", "KA_01"}});
    SoundLog sound;
    ASSERT_TRUE(Open("log_face_under_up"));
    Run(NONE);
    ClickAt(x, y);
    EXPECT_EQ(sound.voices, std::vector<std::string>{"KA_01"});
    EXPECT_EQ(CursorTop(), CursorFor(1, 1, bar.h - gamebuilder::kBacklogCursorHeight)) << "scrolled";
}

TEST_F(LogBoxTest, OpensOnlyWhenTheBarIsTallerThanTheCursor)
{
    FillNamed(5);
    game.Image("sys_if_log_cur.png", Picture(24, 471, Colour{255, 255, 255}));
    EXPECT_TRUE(Open("log_tall_cursor"));
    box->Close();
    game.Image("sys_if_log_cur.png", Picture(24, 472, Colour{255, 255, 255}));
    EXPECT_FALSE(Open("log_too_tall_cursor"));

    gamebuilder::Layout barless;
    for (const gamebuilder::TitledPicture& frame : layout.Frames()) {
        if (frame.title != "RECT:BAR") {
            barless.Frame(frame.title, frame.x, frame.y, frame.picture);
        }
    }
    game.Image("sys_if_log_cur.png", gamebuilder::BacklogCursor());
    game.Image("sys_if_log.mng", barless);
    EXPECT_FALSE(Open("log_no_bar"));
}

}  // namespace
