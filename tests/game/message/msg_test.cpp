/*
 * Tests of the current message singleton, driven through a window that records its calls and a
 * manual clock. They cover typing speed, line breaks at the window's width, ruby base and reading
 * calls, the backlog entry and delays each message produces, restarting, and saving and loading
 * the message's section together with the backlog. The fixture resets the options, hooks the clock
 * at 5000 ms, installs the recording window and empties the backlog, undoing these in reverse
 * order. Show sets a message and forgets the calls that made. FrameAfter advances the clock, runs
 * one Update and returns only the character calls.
 */
#include "game/message/msg.h"

#include "foundation/sjis.h"
#include "game/message/msg_log.h"
#include "game/saved_options.h"
#include "game/settings/option.h"
#include "graphics/screen.h"
#include "msg_test_support.h"
#include "platform/media/clock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr const char* kTenKana = "あいうえおかきくけこ";  // weight 4 each at the starting speed

// Turns the first code of a Shift-JIS text into the form the recording window gives DrawChar
// calls, so expectations compare strings.
std::string CharOf(const char* sjis)
{
    return RecordingMsgBox::Char(SjisToCodes(sjis).at(0));
}

// The first n characters of a text as the window is asked to draw them.
std::vector<std::string> CharsOf(const char* sjis, size_t n)
{
    std::vector<std::string> out;
    // substr clamps n to the text's length, so asking for ten or more characters of kTenKana
    // yields all ten.
    for (char16_t code : SjisToCodes(sjis).substr(0, n)) {
        out.push_back(RecordingMsgBox::Char(code));
    }
    return out;
}

class MsgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fresh cOption puts the speeds and waits back to their starting values, so one test's
        // settings do not carry into the next.
        gOption = cOption();
        platform::SetClockHook(&clock);
        cMsgBox::InstallForTest(&box);
        cMsgLog::Instance()->Clear();
    }

    void TearDown() override
    {
        cMsgLog::Instance()->Clear();
        cMsgBox::InstallForTest(nullptr);
        platform::SetClockHook(nullptr);
    }

    // A new message; the calls it made are forgotten.
    void Show(const char* text, bool read = false, const char* name = "", const char* voice = "")
    {
        // SetMessage itself makes the name call, so clearing afterwards leaves only the calls of
        // later frames.
        cMsg::Instance()->SetMessage(name, text, voice, read);
        box.calls.clear();
    }

    // The characters one frame draws ms after the previous one.
    std::vector<std::string> FrameAfter(uint32_t ms, bool force = false)
    {
        // The clock only moves forward, and typing is measured from the message's start.
        // Successive FrameAfter calls therefore add up; they do not each start from zero.
        clock.Advance(ms);
        box.calls.clear();
        EXPECT_TRUE(cMsg::Instance()->Update(cScreen::Instance(), force));
        EXPECT_EQ(box.calls.back(), "draw") << "the window is drawn after the typing";
        return box.Only("char");
    }

    // Returns the backlog count, or 0 when nothing could be read, so the caller can assert that an
    // entry exists before trusting face.
    int BacklogFace(const char* voice, std::string& face)
    {
        Show("本文", false, "名前", voice);
        cMsgLog::cData entry;
        if (!cMsgLog::Instance()->Get(0, entry)) {
            return 0;
        }
        face = entry.face;
        return cMsgLog::Instance()->Count();
    }

    RecordingMsgBox box;
    platform::ManualClock clock{5000};
    SavedOptions options;
};

// The budget is an integer division. At speed 2, 7 ms gives 21 / 20 = 1, so the first character
// fits (nothing precedes it), while 6 ms gives 0 and shows none. At 100 ms the budget is 15, and
// the characters preceded by sums 0, 4, 8 and 12 fit.
TEST_F(MsgTest, TypingFollowsTheClockAndTheSpeedSetting)
{
    const struct {
        uint32_t speed;
        uint32_t ms;
        size_t shown;  // characters of weight 4 while their sum is below ms x (speed + 1) / 20
    } cases[] = {
        {2, 100, 4}, {2, 0, 0}, {2, 6, 0},   {2, 7, 1},   {1, 100, 3},
        {3, 100, 5}, {0, 19, 0}, {0, 20, 1}, {0, 99, 1}, {0, 100, 2},
    };
    for (const auto& c : cases) {
        gOption.SpeedNoReaded = c.speed;
        Show(kTenKana);
        EXPECT_EQ(FrameAfter(c.ms), CharsOf(kTenKana, c.shown)) << "speed " << c.speed << ", " << c.ms << " ms";
        EXPECT_FALSE(cMsg::Instance()->IsFinished());
    }
}

// A read message uses SpeedReaded. At speed 0, 100 ms gives a budget of 5, which lets two
// characters fit; unread at speed 3 gives 20 and five.
TEST_F(MsgTest, ReadMessageTypesAtTheReadSpeed)
{
    gOption.SpeedReaded = 0;
    gOption.SpeedNoReaded = 3;
    Show(kTenKana, true);
    EXPECT_EQ(FrameAfter(100).size(), 2u);
    Show(kTenKana, false);
    EXPECT_EQ(FrameAfter(100).size(), 5u);
}

// The second frame returns only characters five to eight, because each frame continues from where
// the last one stopped.
TEST_F(MsgTest, LaterFramesAddWhatTheTimeSinceTheMessageAllows)
{
    Show(kTenKana);
    EXPECT_EQ(FrameAfter(100), CharsOf(kTenKana, 4));
    std::vector<std::string> next = FrameAfter(100);  // 200 ms: 30, so eight characters in all
    std::vector<std::string> all = CharsOf(kTenKana, 8);
    EXPECT_EQ(next, std::vector<std::string>(all.begin() + 4, all.end()));
}

// After the ten characters, the end counts as one more step preceded by a sum of 40. It needs a
// budget above 40, which 280 ms gives: 840 / 20 = 42.
TEST_F(MsgTest, FinishesAtTheStepAfterTheLastCharacter)
{
    Show(kTenKana);
    EXPECT_EQ(FrameAfter(260).size(), 10u);  // 39: the tenth brings the sum to 40
    EXPECT_FALSE(cMsg::Instance()->IsFinished());
    EXPECT_TRUE(FrameAfter(10).empty());  // 40: not below the sum
    EXPECT_FALSE(cMsg::Instance()->IsFinished());
    EXPECT_TRUE(FrameAfter(10).empty());  // 42: the step past the end
    EXPECT_TRUE(cMsg::Instance()->IsFinished());
    EXPECT_TRUE(FrameAfter(1000, true).empty()) << "a finished message only draws";
}

TEST_F(MsgTest, TopSpeedOrForceShowsTheWholeMessageAtOnce)
{
    // Speeds 4 and 9 both type all ten characters in a zero-ms frame and finish the message. A
    // forced frame does the same at speed 0.
    for (uint32_t speed : {4u, 9u}) {
        gOption.SpeedNoReaded = speed;
        Show(kTenKana);
        EXPECT_EQ(FrameAfter(0), CharsOf(kTenKana, 10)) << "speed " << speed;
        EXPECT_TRUE(cMsg::Instance()->IsFinished()) << "speed " << speed;
    }
    gOption.SpeedNoReaded = 0;
    Show(kTenKana);
    EXPECT_EQ(FrameAfter(0, true), CharsOf(kTenKana, 10));
    EXPECT_TRUE(cMsg::Instance()->IsFinished());
}

// BeginRubyBase comes before each character that starts a base, the line break included.
// Characters that join the run get no base call, and the reading is drawn right after the run's
// last character.
TEST_F(MsgTest, RubyBaseStartsAtEachCharacterThatDoesNotJoinTheRunBefore)
{
    const std::string base = "base";
    const struct {
        const char* text;
        std::vector<std::string> calls;
    } cases[] = {
        // A kanji run after kana takes the reading; a line break and the next line start afresh.
        {"あ漢字(かんじ)い/う",
         {base, CharOf("あ"), base, CharOf("漢"), CharOf("字"), RecordingMsgBox::Ruby(SjisToCodes("かんじ")), base,
          CharOf("い"), base, RecordingMsgBox::Char(10), base, CharOf("う"), "draw"}},
        // "|" opens a base of its own within a run of one class.
        {"あ|いう(よ)",
         {base, CharOf("あ"), base, CharOf("い"), CharOf("う"), RecordingMsgBox::Ruby(SjisToCodes("よ")), "draw"}},
    };
    for (const auto& c : cases) {
        Show(c.text);
        FrameAfter(0, true);
        EXPECT_EQ(box.calls, c.calls) << c.text;
    }
}

TEST_F(MsgTest, LinesAreBrokenAtTheWindowsCharactersPerLine)
{
    // Three places per line moves え after a line-break step, which is recorded as char 000a.
    box.charsPerLine = 3;
    Show("あいうえ");
    FrameAfter(0, true);
    EXPECT_EQ(box.Only("char"), (std::vector<std::string>{CharOf("あ"), CharOf("い"), CharOf("う"),
                                                           RecordingMsgBox::Char(10), CharOf("え")}));
}

// With zero places per line, the message lays out empty and is finished at once. The backlog still
// gets the speaker, with an empty text.
TEST_F(MsgTest, NoCharactersPerLineLeaveAnEmptyMessage)
{
    box.charsPerLine = 0;
    Show("あいう", false, "名前");
    EXPECT_TRUE(FrameAfter(100).empty());
    EXPECT_TRUE(cMsg::Instance()->IsFinished());
    cMsgLog::cData entry;
    ASSERT_TRUE(cMsgLog::Instance()->Get(0, entry));
    EXPECT_EQ(entry.name, "名前");
    EXPECT_EQ(entry.text, "");
}

// The backlog gets the plain text, with the reading dropped and the line break kept. The face is
// the voice's part before its underscore.
TEST_F(MsgTest, NewMessageDrawsItsSpeakerAndEntersTheBacklog)
{
    cMsg::Instance()->SetMessage("ユキ", "一行目\n二(に)行目", "YO_P01_0082", false);
    EXPECT_EQ(box.calls, std::vector<std::string>{"name ユキ"});
    cMsgLog::cData entry;
    ASSERT_EQ(cMsgLog::Instance()->Count(), 1);
    ASSERT_TRUE(cMsgLog::Instance()->Get(0, entry));
    EXPECT_EQ(entry.name, "ユキ");
    EXPECT_EQ(entry.text, "一行目\n二行目") << "the plain text";
    EXPECT_EQ(entry.face, "YO");
    EXPECT_EQ(entry.voice, "YO_P01_0082");
}

// An empty voice gives an empty face. "A" is kept as it is, while "X" and "X001" become "ETC".
// Lower-case "xo_1" gives "xo".
TEST_F(MsgTest, BacklogFaceComesFromTheVoiceName)
{
    const struct {
        const char* voice;
        const char* face;
    } cases[] = {{"", ""}, {"X001", "ETC"}, {"X", "ETC"}, {"YO_P01_0082", "YO"}, {"A", "A"}, {"xo_1", "xo"}};
    for (const auto& c : cases) {
        std::string face = "?";
        ASSERT_GT(BacklogFace(c.voice, face), 0);
        EXPECT_EQ(face, c.face) << "voice " << c.voice;
    }
}

// WaitByPage 25 adds 2500 ms, and every two bytes of plain text add 150 ms at WaitByChar 15. With
// 41 bytes, the odd byte adds nothing. With a voice, the auto delay is 0, while the text delay
// still counts the text.
TEST_F(MsgTest, AutoDelayCountsThePlainTextWithoutAVoice)
{
    gOption.WaitByPage = 25;
    gOption.WaitByChar = 15;
    const struct {
        const char* text;
        const char* voice;
        int ms;
    } cases[] = {
        {"ああああああああああああああああああああ", "", 2500 + 20 * 150},    // 40 bytes
        {"ああああああああああああああああああああa", "", 2500 + 20 * 150},   // 41: halves truncate
        {"あああああああああ/あああああああああ(よみ)", "", 2500 + 18 * 150},  // 36 bytes and a line break
        {"ああああああああああああああああああああ", "YO_001", 0},
        {"", "", 2500},
    };
    for (const auto& c : cases) {
        Show(c.text, false, "", c.voice);
        EXPECT_EQ(cMsg::Instance()->GetAutoDelay(), c.ms) << c.text << " / " << c.voice;
        EXPECT_EQ(cMsg::Instance()->GetTextDelay(), *c.voice ? 2500 + 20 * 150 : c.ms) << c.text << " / " << c.voice;
    }
    // UINT32_MAX page wait would overflow an int, so the delay is expected at INT32_MAX.
    gOption.WaitByPage = UINT32_MAX;
    Show("あ");
    EXPECT_EQ(cMsg::Instance()->GetAutoDelay(), INT32_MAX) << "held to the int range";
}

TEST_F(MsgTest, RestartTypesAgainAsFarAsTheTimeAllows)
{
    Show(kTenKana, false, "名前");
    EXPECT_EQ(FrameAfter(100).size(), 4u);
    box.calls.clear();
    // Restart redraws the speaker and makes the message unfinished again. It does not reset the
    // time the message began.
    cMsg::Instance()->Restart();
    EXPECT_EQ(box.calls, std::vector<std::string>{"name 名前"});
    EXPECT_FALSE(cMsg::Instance()->IsFinished());
    EXPECT_EQ(FrameAfter(0), CharsOf(kTenKana, 4)) << "the clock goes on from the message's start";
}

// The current message's section of a slot, written to bytes and read back.
void SaveSlot(cSave& loaded)
{
    // Writes the message's section under "Msg" of a fresh root, then reads it back through a byte
    // stream into loaded.
    cSave root;
    root.SerializeChild("Msg", *cMsg::Instance());
    Reload(root, loaded);
}

// Entry i has text "本文i", so after fifty adds "本文49" is the newest.
void FillBacklog(int count)
{
    cMsgLog::Instance()->Clear();
    for (int i = 0; i < count; ++i) {
        cMsgLog::cData entry;
        entry.text = "本文" + std::to_string(i);
        cMsgLog::Instance()->Add(entry);
    }
}

TEST_F(MsgTest, LoadingDropsTheNewestEntryOnlyWhenTheMessageIsShownAgain)
{
    const struct {
        const char* what;
        int repeat;  // -1: not said
        int count;
    } cases[] = {{"not said", -1, 49}, {"shown again", 1, 49}, {"ended by a command, or in a choice", 0, 50}};
    // Fifty entries are saved, and three others are in place at load time. Dropping the newest
    // leaves 49, with "本文48" first. Repeat 0 keeps all fifty.
    for (const auto& c : cases) {
        FillBacklog(50);
        if (c.repeat >= 0) {
            cMsg::Instance()->SetRepeatOnLoad(c.repeat != 0);
        }
        cSave loaded;
        SaveSlot(loaded);
        FillBacklog(3);
        loaded.SerializeChild("Msg", *cMsg::Instance());
        EXPECT_EQ(cMsgLog::Instance()->Count(), c.count) << c.what;
        cMsgLog::cData entry;
        ASSERT_TRUE(cMsgLog::Instance()->Get(0, entry));
        EXPECT_EQ(entry.text, c.count == 50 ? "本文49" : "本文48") << c.what;
    }
}

// SetRepeatOnLoad(false) writes Repeat 0 into the next save only. The save after it writes 1
// again.
TEST_F(MsgTest, RepeatMarkServesOneSave)
{
    cMsg::Instance()->SetRepeatOnLoad(false);
    cSave first;
    cMsg::Instance()->Serialize(first, false);
    EXPECT_EQ(first.GetData().ints.at("Repeat"), 0);
    cSave second;
    cMsg::Instance()->Serialize(second, false);
    EXPECT_EQ(second.GetData().ints.at("Repeat"), 1);
}

TEST_F(MsgTest, SlotsWithoutTheRepeatMarkDropTheNewestEntry)
{
    // A slot built by hand: with no Repeat key, loading drops "新", the newest; with Repeat 0, both
    // entries stay.
    for (bool marked : {false, true}) {
        cSave loaded;
        {
            cSave msg("Msg", loaded);
            if (marked) {
                msg.GetData().ints["Repeat"] = 0;
            }
            cSave log("Log", msg);
            log.GetData().ints["Size"] = 2;
            log.GetData().strings["Text000"] = "新";
            log.GetData().strings["Text001"] = "旧";
        }
        loaded.SetLoading(true);
        loaded.SerializeChild("Msg", *cMsg::Instance());
        cMsgLog::cData entry;
        ASSERT_TRUE(cMsgLog::Instance()->Get(0, entry));
        EXPECT_EQ(cMsgLog::Instance()->Count(), marked ? 2 : 1);
        EXPECT_EQ(entry.text, marked ? "新" : "旧");
    }
}

// The repeated message is dropped on load, which leaves 49 entries. Showing it again adds it back,
// so the backlog is fifty, with "最後" ahead of "本文48".
TEST_F(MsgTest, RepeatedMessageBringsTheBacklogBackToFifty)
{
    FillBacklog(49);
    Show("最後", false, "名前");
    cMsg::Instance()->SetRepeatOnLoad(true);
    cSave loaded;
    SaveSlot(loaded);
    loaded.SerializeChild("Msg", *cMsg::Instance());
    EXPECT_EQ(cMsgLog::Instance()->Count(), 49);
    Show("最後", false, "名前");
    EXPECT_EQ(cMsgLog::Instance()->Count(), 50);
    cMsgLog::cData entry;
    ASSERT_TRUE(cMsgLog::Instance()->Get(0, entry));
    EXPECT_EQ(entry.text, "最後");
    ASSERT_TRUE(cMsgLog::Instance()->Get(1, entry));
    EXPECT_EQ(entry.text, "本文48");
}

// Loading makes one window call, clear, and leaves the message finished, empty and without a
// speaker. The auto delay is then only WaitByPage 10 times 100, because no text is left.
TEST_F(MsgTest, LoadingEmptiesTheMessageAndTheWindowsText)
{
    gOption.WaitByPage = 10;
    Show(kTenKana, false, "名前", "");
    cSave loaded;
    SaveSlot(loaded);
    box.calls.clear();
    loaded.SerializeChild("Msg", *cMsg::Instance());
    EXPECT_EQ(box.calls, std::vector<std::string>{"clear"});
    EXPECT_TRUE(FrameAfter(100).empty());
    EXPECT_TRUE(cMsg::Instance()->IsFinished());
    EXPECT_EQ(cMsg::Instance()->GetAutoDelay(), 1000) << "no text left";
    box.calls.clear();
    cMsg::Instance()->Restart();
    EXPECT_EQ(box.calls, std::vector<std::string>{"name "}) << "no speaker left";
}

}  // namespace
