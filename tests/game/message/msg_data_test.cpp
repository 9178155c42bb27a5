#include "game/message/msg_data.h"

#include "foundation/sjis.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Step {
    int code = 0;
    int weight = 0;
    bool joined = false;
    std::u16string ruby;
};

std::u16string RubyOf(const cMsgData& message)
{
    std::u16string ruby;
    for (const uint16_t* p = message.GetRuby(); *p != 0; ++p) {
        ruby.push_back(char16_t(*p));
    }
    return ruby;
}

// Every step until NextChar reports the end; a layout never has more steps than codes, so the cap
// only stops a stepping fault from hanging the test.
std::vector<Step> StepAll(cMsgData& message)
{
    std::vector<Step> steps;
    int code = -1;
    while (steps.size() < 100000 && message.NextChar(code)) {
        steps.push_back({code, message.GetCharWeight(), message.IsJoined(), RubyOf(message)});
    }
    return steps;
}

// The steps as text: shown characters as Shift-JIS, a line break as "\n", a reading handed out
// as "(reading)", any other empty step as "_".
std::string Shown(const std::vector<Step>& steps)
{
    std::string out;
    for (const Step& s : steps) {
        if (s.code == 0) {
            out += s.ruby.empty() ? "_" : "(" + CodesToSjis(s.ruby) + ")";
        } else if (s.code == 10) {
            out += "\n";
        } else {
            out += CodesToSjis(std::u16string(1, char16_t(s.code)));
        }
    }
    return out;
}

// "J" for a joined step, "-" for one that starts a base run; readings ("_") are left out.
std::string Joins(const std::vector<Step>& steps)
{
    std::string out;
    for (const Step& s : steps) {
        if (s.code != 0) {
            out += s.joined ? "J" : "-";
        }
    }
    return out;
}

std::vector<int> Weights(const std::vector<Step>& steps)
{
    std::vector<int> out;
    for (const Step& s : steps) {
        if (s.code != 0) {
            out.push_back(s.weight);
        }
    }
    return out;
}

std::string Repeat(const std::string& text, int count)
{
    std::string out;
    for (int i = 0; i < count; ++i) {
        out += text;
    }
    return out;
}

std::string PlainOf(const std::string& text, int charsPerLine)
{
    cMsgData message;
    EXPECT_TRUE(message.SetText(text.c_str(), charsPerLine));
    return message.GetPlainText();
}

}  // namespace

TEST(MsgData, LinesBreakAtTheWidthWithOneHangingProhibitedCharacter)
{
    const std::string k27 = Repeat("漢", 27);
    struct Case {
        std::string text;
        int charsPerLine;
        std::string plain;
    };
    const Case cases[] = {
        {k27, 27, k27},                                       // fills the line exactly
        {k27 + "字", 27, k27 + "\n字"},                      // an ordinary 28th starts a new line
        {k27 + "。", 27, k27 + "。"},                        // a prohibited 28th hangs
        {k27 + "。」", 27, k27 + "。\n」"},                  // a second one goes down
        {k27 + "。あ", 27, k27 + "。\nあ"},                  // so does anything after it
        {Repeat("a", 54), 27, Repeat("a", 54)},               // single bytes take half a place
        {Repeat("a", 55), 27, Repeat("a", 54) + "\na"},
        {Repeat("ｱ", 55), 27, Repeat("ｱ", 54) + "\nｱ"},      // half-width katakana too
        {Repeat("a", 53) + "。", 27, Repeat("a", 53) + "。"},  // hangs by one and a half places
        {Repeat("a", 53) + "漢", 27, Repeat("a", 53) + "\n漢"},
        {"漢字、かな", 2, "漢字、\nかな"},
        {"abc", 1, "ab\nc"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PlainOf(c.text, c.charsPerLine), c.plain) << c.text << " at " << c.charsPerLine;
    }
}

TEST(MsgData, ForcedLineBreaksKeepEmptyLinesBetweenCharactersOnly)
{
    struct Case {
        std::string text;
        std::string plain;
    };
    const Case cases[] = {
        {"あ/い", "あ\nい"},
        {"あ\nい", "あ\nい"},
        {"\nあ", "あ"},
        {"//あ", "あ"},
        {"あ\n\nい", "あ\n\nい"},
        {"あ//い", "あ\n\nい"},
        {"あ\n", "あ"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PlainOf(c.text, 27), c.plain) << c.text;
    }
}

TEST(MsgData, MarkupAndReadingsTakeNoWidthAndStayOutOfThePlainText)
{
    struct Case {
        std::string text;
        int charsPerLine;
        std::string plain;
    };
    const Case cases[] = {
        {"漢字(かんじ)", 2, "漢字"},
        {"漢字(かんじ)あ", 2, "漢字\nあ"},
        {"[あ]{い}|う@え<お>", 27, "あいうえお"},
        {"<<<>>>@@@@漢字", 2, "漢字"},
        {"漢（かん）", 27, "漢（かん）"},  // the full-width brackets are text
        {"あ(よみ/い", 27, "あ\nい"},     // an unclosed reading ends with its line
        {"あ)い", 27, "あい"},
        {"あ\x82", 27, "あ\x82"},         // a lead byte without its trail
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PlainOf(c.text, c.charsPerLine), c.plain) << c.text;
    }
}

TEST(MsgData, MarksAfterAHangingCharacterGoToTheNextLine)
{
    cMsgData message;
    ASSERT_TRUE(message.SetText((Repeat("漢", 2) + "。<い").c_str(), 2));
    // "<" starts the second line, so the slower shift reaches the line break only afterwards.
    const std::vector<Step> steps = StepAll(message);
    EXPECT_EQ(Shown(steps), "漢漢。\nい");
    EXPECT_EQ(Weights(steps), (std::vector<int>{4, 4, 4, 4, 8}));
}

TEST(MsgData, RubyBaseRunsFollowCharacterClassBarsAndLines)
{
    struct Case {
        std::string text;
        std::string shown;
        std::string joins;
    };
    const Case cases[] = {
        {"ひらがな漢字(かんじ)", "ひらがな漢字(かんじ)", "-JJJ-J"},
        {"|ひらがな(かな)", "ひらがな(かな)", "-JJJ"},
        {"漢字|かな(かな)", "漢字かな(かな)", "JJ-J"},  // the message start is not a line start
        {"|漢字かな(よみ)", "漢字かな(よみ)", "-JJJ"},  // a bar's base runs across classes
        {"かな|漢字(かんじ)ひら", "かな漢字(かんじ)ひら", "-J-J-J"},
        {"あ/漢字(かんじ)", "あ\n漢字(かんじ)", "---J"},  // never joined after a line break
        {"|あ/い", "あ\nい", "---"},
        {"かな(かな)(よみ)", "かな(かな)(よみ)", "-J"},
    };
    for (const Case& c : cases) {
        cMsgData message;
        ASSERT_TRUE(message.SetText(c.text.c_str(), 27));
        const std::vector<Step> steps = StepAll(message);
        EXPECT_EQ(Shown(steps), c.shown) << c.text;
        EXPECT_EQ(Joins(steps), c.joins) << c.text;
    }
}

TEST(MsgData, ReadingStepLeavesTheJoinedFlagAndIsTheOnlyStepWithRuby)
{
    cMsgData message;
    ASSERT_TRUE(message.SetText("か漢(かん)", 27));
    int code = -1;
    ASSERT_TRUE(message.NextChar(code));
    ASSERT_TRUE(message.NextChar(code));
    EXPECT_EQ(code, 0x8ABF);  // 漢
    EXPECT_FALSE(message.IsJoined());
    EXPECT_EQ(message.GetRuby()[0], 0);
    ASSERT_TRUE(message.NextChar(code));
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(message.IsJoined());
    EXPECT_EQ(RubyOf(message), SjisToCodes("かん"));
    EXPECT_FALSE(message.NextChar(code));
    EXPECT_EQ(message.GetRuby()[0], 0);
}

TEST(MsgData, WeightsFollowShiftRepeatsAndInstantRuns)
{
    struct Case {
        std::string text;
        std::vector<int> weights;
    };
    const Case cases[] = {
        {"あいう", {4, 4, 4}},
        {">>>>>>あ", {1}},
        {"<<<あ", {16}},
        {"<<<<<<<<あ>い", {16, 8}},
        {"@@あい", {12, 4}},
        {"{あいう}え", {0, 0, 0, 4}},
        {"あ<い>>う", {4, 8, 2}},
        {"<あ/い", {8, 8, 8}},        // the shift lasts across lines; a line break weighs too
        {"あ@/い", {4, 8, 4}},        // "@" before a line break counts for the break
        {"{あ/い", {0, 0, 0}},        // so does an instant run
        {"@漢(か@ん)字", {8, 4}},     // marks inside a reading belong to the reading's step
        {">@@@あ", {8}},
    };
    for (const Case& c : cases) {
        cMsgData message;
        ASSERT_TRUE(message.SetText(c.text.c_str(), 27));
        EXPECT_EQ(Weights(StepAll(message)), c.weights) << c.text;
    }
}

TEST(MsgData, MessageEndingWithAMarkStepsOnceMoreWithoutACharacter)
{
    cMsgData message;
    ASSERT_TRUE(message.SetText("あ>", 27));
    int code = -1;
    ASSERT_TRUE(message.NextChar(code));
    EXPECT_EQ(code, 0x82A0);
    ASSERT_TRUE(message.NextChar(code));
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(message.NextChar(code));
    EXPECT_FALSE(message.NextChar(code));
}

TEST(MsgData, UnclosedReadingIsDroppedAndNeverSwallowsTheReplay)
{
    cMsgData message;
    ASSERT_TRUE(message.SetText("あ(よみ", 27));
    EXPECT_EQ(Shown(StepAll(message)), "あ_");
    message.Rewind();
    EXPECT_EQ(Shown(StepAll(message)), "あ_");

    ASSERT_TRUE(message.SetText("漢(よみ/字(じ)", 27));
    EXPECT_EQ(Shown(StepAll(message)), "漢\n字(じ)");
}

TEST(MsgData, RewindReplaysWithTheShiftTheMessageEndedWith)
{
    cMsgData message;
    ASSERT_TRUE(message.SetText("あい>", 27));
    EXPECT_EQ(Weights(StepAll(message)), (std::vector<int>{4, 4}));
    message.Rewind();
    EXPECT_EQ(Weights(StepAll(message)), (std::vector<int>{2, 2}));
    // A new message starts from the starting shift again.
    ASSERT_TRUE(message.SetText("あ", 27));
    EXPECT_EQ(Weights(StepAll(message)), (std::vector<int>{4}));
}

TEST(MsgData, FewerThanOneCharacterPerLineLeavesTheMessageEmpty)
{
    cMsgData message;
    ASSERT_TRUE(message.SetText("あい", 27));
    EXPECT_FALSE(message.SetText("あい", 0));
    EXPECT_STREQ(message.GetPlainText(), "");
    int code = -1;
    EXPECT_FALSE(message.NextChar(code));
    EXPECT_FALSE(message.SetText("あい", -5));
    EXPECT_TRUE(message.SetText(nullptr, 27));
    EXPECT_FALSE(message.NextChar(code));
}

TEST(MsgData, HugeLineWidthsAndRepeatCountsStayInRange)
{
    cMsgData message;
    ASSERT_TRUE(message.SetText(Repeat("漢", 100).c_str(), INT32_MAX));
    EXPECT_EQ(std::string(message.GetPlainText()), Repeat("漢", 100));
    ASSERT_TRUE(message.SetText(("<<" + std::string(200000, '@') + "あ").c_str(), 27));
    EXPECT_EQ(Weights(StepAll(message)), (std::vector<int>{16 * 200001}));
}

TEST(MsgData, ClearEmptiesTheMessageAndRestoresTheStartingShift)
{
    cMsgData message;
    ASSERT_TRUE(message.SetText(">>{あ", 27));
    StepAll(message);
    message.Clear();
    EXPECT_STREQ(message.GetPlainText(), "");
    int code = -1;
    EXPECT_FALSE(message.NextChar(code));
    EXPECT_EQ(message.GetCharWeight(), 4);
}

TEST(MsgData, LineStartProhibitionSetHoldsItsThirtyFiveCharacters)
{
    const CodeString set = SjisToCodes("ー々ヽヾゝゞ〃、。？！」』）】ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮ");
    ASSERT_EQ(set.size(), 35u);
    for (char16_t c : set) {
        EXPECT_TRUE(cMsgData::IsLineStartProhibited(c)) << std::hex << int(c);
    }
    for (char16_t c : SjisToCodes("あア漢「（ヵヶa.,!")) {
        EXPECT_FALSE(cMsgData::IsLineStartProhibited(c)) << std::hex << int(c);
    }
    EXPECT_FALSE(cMsgData::IsLineStartProhibited(0));
}
