/*
 * Runs scripts through the single cScript instance against a RecordingKernel and compares what the
 * kernel was asked, call by call. The fixture writes each script file under "script\" in the test
 * game's folder and loads a PathMap rule built on that folder. It then calls Start and steps until
 * Step reports the end or a fault. The cases cover flow words, calls and returns, the ends of
 * files, errors, the read marks kept through cScriptLog, and positions saved and restored with
 * Serialize through a cSave, including values from a slot that are out of bounds. Each test stops
 * the script and clears the read record when it ends.
 */
#include "game/script/script.h"

#include "foundation/save.h"
#include "foundation/test_game.h"
#include "game/program/events.h"
#include "game/recording_kernel.h"
#include "game/script/script_data.h"
#include "game/script/script_log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

// Script files by name (under "script/"); the run starts with "main.txt".
using Files = std::map<std::string, std::string>;

struct ScriptCase {
    const char* title;
    Files files;
    std::vector<std::string> calls;  // what the kernel was asked, in order
};

class ScriptTest : public ::testing::Test {
protected:
    ScriptTest()
    {
        // Drops the last character of the test game's folder name, then builds a PathMap rule on
        // it, so scripts are looked up where Put writes them.
        std::string own = TestGame::Get().Name("");
        own.pop_back();
        TestGame::Get().LoadConfig("[PathMap]\n* = " + own + "/\\1\n");
        cScriptLog::GlobalMap().clear();
    }
    ~ScriptTest() override
    {
        // cScript is a single instance, so a script still running would carry over into the next
        // test.
        script->Stop();
        cScriptLog::GlobalMap().clear();  // the lines this test read
    }

    static void Put(const Files& files)
    {
        for (const auto& [name, text] : files) {
            // Written with a backslash. EveryFileLoadedIsMarkedSeen shows that a script naming the
            // file with "/" still finds it.
            TestGame::Get().Write("script\\" + name, text);
        }
    }

    // Steps until the script ends or fails, input turned on before each step as the run loop
    // does; the steps that succeeded.
    int RunToEnd(int limit = 200)
    {
        int steps = 0;
        while (steps < limit) {
            // A step can turn input off (SelectWhileInputIsDisabledStaysPut does this), so it goes
            // back on before every step.
            cEvents::Instance()->SetEnabled(true);
            // Step fails both at the end and on a fault, and only steps that succeed are counted:
            // ".a\n.b" gives 2.
            if (!script->Step()) {
                break;
            }
            ++steps;
        }
        return steps;
    }

    std::vector<std::string> Run(const Files& files)
    {
        Put(files);
        EXPECT_TRUE(script->Start("main.txt"));
        RunToEnd();
        // Calls build up across runs; callers clear them first when they need only this run's
        // calls.
        return kernel.calls;
    }

    RecordingKernel kernel;
    cScript* const script = cScript::Instance();
};

// A command with no argument is recorded with a trailing blank, as "after ", because the kernel
// formats the word, a blank and the argument.
const ScriptCase kFlowCases[] = {
    {"speaker and voice on the first of two lines",
     {{"main.txt", "Kana : v001\nHello there.\n\n"}},
     {"message Kana|Hello there.|v001|unread"}},
    {"a one-line message has no speaker",
     {{"main.txt", "Kana:v001\n\n"}},
     {"message |Kana:v001||unread"}},
    {"three text lines make one message before the command that ends them",
     {{"main.txt", "one\ntwo\nthree\n.bgm town"}},
     {"message |one\ntwo\nthree||unread", "bgm town"}},
    {"labels, comments and braces end a message too",
     {{"main.txt", "a\n#lab\nb\n;note\nc\n{\nd\n}\n.end"}},
     {"message |a||unread", "message |b||unread", "message |c||unread", "message |d||unread"}},
    {"a false IF skips one unbraced line",
     {{"main.txt", ".IF 0\n.skipped\n.after"}},
     {"after "}},
    {"a false IF runs the ELSE block",
     {{"main.txt", ".IF 0\n{\n.one\n}\n.ELSE\n{\n.two\n}\n.three"}},
     {"two ", "three "}},
    {"a true IF skips the ELSE block",
     {{"main.txt", ".IF 1\n{\n.one\n}\n.ELSE\n{\n.two\n}\n.three"}},
     {"one ", "three "}},
    {"a skipped block skips the blocks nested in it",
     {{"main.txt", ".IF 0\n{\n{\n.a\n}\n.b\n}\n.c"}},
     {"c "}},
    {"flow words ignore case",
     {{"main.txt", ".if 0\n.a\n.Else\n.b\n.c"}},
     {"b ", "c "}},
    {"SWITCH goes past the CASE holding its value, the next CASE to END",
     {{"main.txt", ".SWITCH 1+1\n.CASE 1\n.one\n.CASE 4 2 3\n.two\n.CASE 5\n.five\n.END\n.after"}},
     {"two ", "after "}},
    {"SWITCH without a matching CASE goes past END",
     {{"main.txt", ".SWITCH 9\n.CASE 1\n.one\n.END\n.after"}},
     {"after "}},
    {"a SWITCH in braces inside a case keeps its CASE lines",
     {{"main.txt", ".SWITCH 2\n.CASE 1\n{\n.SWITCH 1\n.CASE 2\n.END\n}\n.CASE 2\n.two\n.END"}},
     {"two "}},
    {"JUMP to a label of the same file",
     {{"main.txt", ".JUMP #there\n.never\n#there\n.here"}},
     {"here "}},
    {"JUMP to another file from its first line",
     {{"main.txt", ".JUMP next.txt\n.never"}, {"next.txt", ".first"}},
     {"first "}},
    {"JUMP to a label of another file",
     {{"main.txt", ".JUMP next.txt # there\n.never"}, {"next.txt", ".skipped\n#there\n.here"}},
     {"here "}},
    {"a label call returns at RETURN",
     {{"main.txt", ".CALL #sub\n.back\n.EXIT\n#sub\n.inside\n.RETURN\n.never"}},
     {"inside ", "back "}},
    {"a label call returns at the file's end",
     {{"main.txt", ".CALL #sub\n.back\n.EXIT\n#sub\n.inside"}},
     {"inside ", "back "}},
    {"a file call returns at the called file's end",
     {{"main.txt", ".CALL sub.txt\n.back"}, {"sub.txt", ".inside"}},
     {"inside ", "back "}},
    {"a file call returns at RETURN without a label call open",
     {{"main.txt", ".CALL sub.txt\n.back"}, {"sub.txt", ".inside\n.RETURN\n.never"}},
     {"inside ", "back "}},
    {"a file call to a label",
     {{"main.txt", ".CALL sub.txt#there\n.back"}, {"sub.txt", ".never\n#there\n.inside"}},
     {"inside ", "back "}},
    {"LOAD forgets the files called from",
     {{"main.txt", ".CALL sub.txt\n.never"}, {"sub.txt", ".LOAD third.txt"}, {"third.txt", ".third"}},
     {"third "}},
    {"EXIT ends the script",
     {{"main.txt", ".a\n.EXIT\n.b"}},
     {"a "}},
    {"an assignment evaluates with the blanks removed",
     {{"main.txt", "?count = 1 + 2 * 3\n? other=count -1"}},
     {"set count=7", "set other=6"}},
    {"an assignment without an expression assigns 0",
     {{"main.txt", "?count"}},
     {"set count=0"}},
    {"SELECT hands over its choice lines and goes past the chosen CASE",
     {{"main.txt", ".SELECT\nLeft\n; a comment\n\nRight x>1\n#label\nBack\n.CASE 1\n.left\n.CASE 3\n.back\n.END"}},
     {"select : Left| Right x>1| Back|", "back "}},
    {"SELECT passes its argument on",
     {{"main.txt", ".SELECT MENU menu.mng\nA\n.CASE 0\n.none\n.END"}},
     {"select MENU menu.mng: A|", "none "}},
    {"the word and argument of other commands go to the kernel",
     {{"main.txt", ".img2\tbg01.png  pos\n.chapter  First day"}},
     {"img2 bg01.png  pos", "chapter First day"}},
    // Ends of files.
    {"text that ends the script is shown",
     {{"main.txt", "last words"}},
     {"message |last words||unread"}},
    {"text that ends a called file goes on with the caller's lines",
     {{"main.txt", ".CALL sub.txt\nHello.\n.after"}, {"sub.txt", "Kana : v001"}},
     {"message Kana|Hello.|v001|unread", "after "}},
    {"a false IF whose block ends a called file returns to the caller",
     {{"main.txt", ".CALL sub.txt\n.back"}, {"sub.txt", ".IF 0\n{\n.never\n}"}},
     {"back "}},
    {"a false IF on the last line of a called file returns to the caller",
     {{"main.txt", ".CALL sub.txt\n.back"}, {"sub.txt", ".inside\n.IF 0"}},
     {"inside ", "back "}},
    {"ELSE on the last line of a called file returns to the caller",
     {{"main.txt", ".CALL sub.txt\n.back"}, {"sub.txt", ".IF 1\n.inside\n.ELSE"}},
     {"inside ", "back "}},
    // Errors end the run at the failing line.
    {"a failing command", {{"main.txt", ".a\n.fail now\n.b"}}, {"a ", "fail now"}},
    {"an empty command word", {{"main.txt", ". a\n.b"}}, {}},
    {"an assignment without a name", {{"main.txt", "?=1\n.b"}}, {}},
    {"a label that is missing (labels are case-sensitive)", {{"main.txt", ".JUMP #Here\n#here\n.b"}}, {}},
    {"a file that is missing", {{"main.txt", ".CALL missing.txt\n.b"}}, {}},
    {"a CASE without END", {{"main.txt", ".SWITCH 1\n.CASE 1\n.a\n.CASE 2"}}, {"a "}},
    {"a SWITCH without CASE or END", {{"main.txt", ".SWITCH 1\n.a"}}, {}},
    {"a block that is never closed", {{"main.txt", ".IF 0\n{\n.a\n.b"}}, {}},
    {"RETURN with nothing to return to", {{"main.txt", ".RETURN\n.b"}}, {}},
    {"a choice that cannot be offered", {{"main.txt", ".SELECT WRONG\nA\n.CASE -1\n.b\n.END"}}, {"select WRONG: A|"}},
};

}  // namespace

TEST_F(ScriptTest, LinesRunAsTheirFlowWordsSay)
{
    for (const ScriptCase& c : kFlowCases) {
        SCOPED_TRACE(c.title);
        script->Stop();
        cScriptLog::GlobalMap().clear();
        kernel.calls.clear();
        // The kernel answers 3 so that the first SELECT case goes past ".CASE 3" to ".back". It
        // answers -1 for the case whose choice cannot be offered, and 0 where only ".CASE 0"
        // exists.
        kernel.choice = StrEqual(c.title, "a choice that cannot be offered") ? -1 : 3;
        if (StrEqual(c.title, "SELECT passes its argument on")) {
            kernel.choice = 0;
        }
        EXPECT_EQ(Run(c.files), c.calls);
    }
}

TEST_F(ScriptTest, StepReportsTheEndOfTheScript)
{
    Put({{"main.txt", ".a\n.b"}});
    ASSERT_TRUE(script->Start("main.txt"));
    EXPECT_TRUE(script->Step());
    EXPECT_TRUE(script->Step());
    EXPECT_FALSE(script->Step());
    EXPECT_FALSE(script->Step());
}

TEST_F(ScriptTest, StartOfAMissingFileFails)
{
    EXPECT_FALSE(script->Start("missing.txt"));
    EXPECT_FALSE(script->Step());
    // A file is marked seen when it is asked for, even if it is missing.
    EXPECT_EQ(kernel.seen, std::vector<std::string>{"missing.txt"});
}

TEST_F(ScriptTest, EveryFileLoadedIsMarkedSeen)
{
    // Seen names are kept as the scripts gave them, so the backslash written by Put shows here as
    // "/".
    Run({{"main.txt", ".CALL sub.txt"}, {"sub.txt", ".JUMP ev/EV001.txt"}, {"ev\\EV001.txt", ".x"}});
    EXPECT_EQ(kernel.seen, (std::vector<std::string>{"main.txt", "sub.txt", "ev/EV001.txt"}));
}

TEST_F(ScriptTest, ScriptNamesNeverLeaveTheDataFolder)
{
    // A name that climbs out with "..\" toward a file really written outside the data folder.
    const std::string outside = "..\\..\\..\\" + TestGame::Get().OutsideName() + "\\escape.txt";
    std::string written = TestGame::Get().Outside("escape.txt");
    ASSERT_TRUE(MakeFileDirectory(written));
    ASSERT_TRUE(platform::WriteWholeFile(written, ".escaped", 8));
    // Neither the jump nor a start by that name reaches the outside file's ".escaped".
    EXPECT_EQ(Run({{"main.txt", ".JUMP " + outside + "\n.b"}}), std::vector<std::string>{});
    EXPECT_FALSE(script->Start(outside.c_str()));
}

TEST_F(ScriptTest, AMessageShowsAsReadOnceItsLinesWereRead)
{
    Put({{"main.txt", "#top\nhello\n.cmd\n.JUMP #top"}});
    ASSERT_TRUE(script->Start("main.txt"));
    // The jump back to #top never ends, so the steps are capped. Eight steps cover two passes of
    // the loop.
    RunToEnd(8);
    // Once the first pass's lines are recorded, the same message shows as read on the second pass.
    EXPECT_EQ(kernel.calls, (std::vector<std::string>{"message |hello||unread", "cmd ", "message |hello||read", "cmd "}));
}

TEST_F(ScriptTest, TextEndingTheScriptShowsAsReadOnTheNextRun)
{
    Put({{"main.txt", ".cmd\nthe end"}});
    for (int run = 0; run < 2; ++run) {
        ASSERT_TRUE(script->Start("main.txt"));
        RunToEnd();
    }
    // The text ending the first run is recorded, so the second run shows it as read.
    EXPECT_EQ(kernel.calls, (std::vector<std::string>{"cmd ", "message |the end||unread", "cmd ", "message |the end||read"}));
}

TEST_F(ScriptTest, AMessageThatCannotBeShownSkipsItsCommandAndStaysPending)
{
    // The kernel refuses the message, so the message stays pending.
    kernel.messageResult = false;
    Put({{"main.txt", "text\n.skipped\n.second"}});
    ASSERT_TRUE(script->Start("main.txt"));
    EXPECT_TRUE(script->Step());  // text
    EXPECT_TRUE(script->Step());  // the message fails; the command line is passed over
    kernel.messageResult = true;
    EXPECT_TRUE(script->Step());
    // The refused message is offered again on the next step, ".skipped" never reaches the kernel,
    // and the run goes on with ".second".
    EXPECT_EQ(kernel.calls, (std::vector<std::string>{"message |text||unread", "message |text||unread", "second "}));
}

TEST_F(ScriptTest, SelectWhileInputIsDisabledStaysPut)
{
    kernel.choice = 1;
    // Input goes off while the choice is being offered, and the answer of 1 is never acted on, so
    // ".a" does not run.
    kernel.onSelect = [] { cEvents::Instance()->SetEnabled(false); };
    Put({{"main.txt", ".SELECT\nA\nB\n.CASE 1\n.a\n.END\n.after"}});
    ASSERT_TRUE(script->Start("main.txt"));
    EXPECT_TRUE(script->Step());
    cEvents::Instance()->SetEnabled(true);
    kernel.onSelect = nullptr;
    kernel.calls.clear();
    RunToEnd();
    // The next line is the first CASE, which only ends the choice: a loaded game's position
    // would have replaced it.
    EXPECT_EQ(kernel.calls, std::vector<std::string>{"after "});
}

// A game loaded, or the title restarted, while the second message waits: input goes off as
// they turn it off, and the line whose arrival showed that message never runs. The loaded game
// goes on from its own message; the title from its first line.
TEST_F(ScriptTest, ALoadOrTheTitleGoesOnFromItsOwnPositionAndTheInterruptedLineNeverRuns)
{
    // The first message, "first\nsecond", ends at the empty line. The second, "third", is shown
    // when "?x = 2" arrives, and that is the line the interruption must keep from running.
    Put({{"main.txt", ".start\nfirst\nsecond\n\n.one\nthird\n?x = 2\n.four"}, {"title.txt", ".title"}});
    struct Case {
        const char* what;
        std::function<void(cSave& saved)> replace;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"load",
         [this](cSave& saved) {
             saved.SetLoading(true);
             script->Serialize(saved, true);
         },
         {"start ", "message |first\nsecond||unread", "one ", "message |third||unread",
          "message |first\nsecond||read", "one ", "message |third||read", "set x=2", "four "}},
        {"title",
         [this](cSave&) { ASSERT_TRUE(script->Start("title.txt")); },
         {"start ", "message |first\nsecond||unread", "one ", "message |third||unread", "title "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        script->Stop();
        cScriptLog::GlobalMap().clear();
        kernel.calls.clear();
        ASSERT_TRUE(script->Start("main.txt"));
        cSave saved;
        int messages = 0;
        // At the first message the position is saved. At the second, the case replaces the game
        // and turns input off as a load or the title would.
        kernel.onMessage = [&] {
            if (++messages == 1) {
                script->Serialize(saved, false);
            } else if (messages == 2) {
                c.replace(saved);
                cEvents::Instance()->SetEnabled(false);
            }
        };
        RunToEnd(20);
        EXPECT_EQ(kernel.calls, c.calls);
    }
    kernel.onMessage = nullptr;
}

// A label or a file calling itself n times nests n calls: as deep as the limit, the calls all
// return and the last line runs once for each; one deeper, the run ends at the call.
TEST_F(ScriptTest, CallsNestDownToTheLimitAndOneDeeperEndsTheRun)
{
    // Each pass adds 1 to n and calls itself again while n <= calls. With calls = limit, limit
    // calls nest and each return runs ".last", plus the outermost pass: limit + 1 runs. With limit
    // + 1, the deepest call fails, so ".last" never runs and n stops at limit + 1.
    const int limit = static_cast<int>(cScriptData::kMaxCallDepth);
    struct Case {
        const char* what;
        const char* call;  // the call of the nesting
        int calls;
        int ends;          // the last line's runs
    };
    const Case cases[] = {
        {"labels to the limit", ".CALL #deeper", limit, limit + 1},
        {"labels past the limit", ".CALL #deeper", limit + 1, 0},
        {"files to the limit", ".CALL main.txt", limit, limit + 1},
        {"files past the limit", ".CALL main.txt", limit + 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        script->Stop();
        kernel.calls.clear();
        kernel.variables = {{"n", 0}};
        Put({{"main.txt", StrFormat("#deeper\n?n = n + 1\n.IF n <= %d\n%s\n.last", c.calls, c.call)}});
        ASSERT_TRUE(script->Start("main.txt"));
        // Finishing below the step cap shows that the run ended rather than looping.
        EXPECT_LT(RunToEnd(20 * limit), 20 * limit) << "the run has ended";
        EXPECT_EQ(kernel.variables["n"], std::min(c.calls, limit) + 1);
        EXPECT_EQ(std::count(kernel.calls.begin(), kernel.calls.end(), "last "), c.ends);
        // The fault names the call depth exactly when no ".last" ran.
        EXPECT_EQ(script->GetFault().find("calls nested deeper than") != std::string::npos, c.ends == 0)
            << script->GetFault();
    }
}

TEST_F(ScriptTest, ALoadedGameReturnsToTheLabelsAndFilesItWasCalledFrom)
{
    Put({{"main.txt", ".CALL sub.txt\n.back"},
         {"sub.txt", ".CALL #label\n.after\n.RETURN\n#label\n.s1\ntext\n\n.s2"}});
    ASSERT_TRUE(script->Start("main.txt"));
    cSave saved;
    // The only message is "text", inside #label of sub.txt, which main.txt called. The position is
    // saved there, with both calls open.
    kernel.onMessage = [&] { script->Serialize(saved, false); };
    RunToEnd();
    kernel.onMessage = nullptr;
    script->Stop();
    saved.SetLoading(true);
    script->Serialize(saved, true);
    kernel.calls.clear();
    RunToEnd();
    // After the reload, the message shows as read, and both returns still happen: RETURN ends the
    // label call before ".after", and the end of sub.txt goes back to ".back".
    EXPECT_EQ(kernel.calls, (std::vector<std::string>{"message |text||read", "s2 ", "after ", "back "}));
}

// What a slot saved at the first message says of it (the backlog keeps or drops its entry by it)
// and what the game restored from the slot does must agree: it shows the message again or not.
TEST_F(ScriptTest, ASlotSaysWhetherTheRestoredGameShowsItsMessageAgain)
{
    struct Case {
        const char* what;
        Files files;
        bool again;
    };
    const Case cases[] = {
        {"text ended by an empty line", {{"main.txt", ".a\none\n\n.after"}}, true},
        {"text ended by a command", {{"main.txt", ".a\none\n.after"}}, false},
        {"text a called file began, ended by an empty line",
         {{"main.txt", ".CALL sub.txt\nHello.\n\n.after"}, {"sub.txt", "Kana : v001"}}, true},
        {"text a called file began, ended by a command",
         {{"main.txt", ".CALL sub.txt\nHello.\n.after"}, {"sub.txt", "Kana : v001"}}, false},
        {"text two nested calls began",
         {{"main.txt", ".CALL a.txt\nHello.\n\n.after"}, {"a.txt", ".CALL b.txt"}, {"b.txt", "Kana : v001"}}, true},
        {"text within a called file", {{"main.txt", ".CALL sub.txt\n.after"}, {"sub.txt", ".a\nHello.\n\n"}}, true},
    };
    // Drops the read or unread mark, so a message shown again compares equal even though it is
    // read now.
    auto unmarked = [](const std::string& call) { return call.substr(0, call.rfind('|')); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        script->Stop();
        cScriptLog::GlobalMap().clear();
        kernel.calls.clear();
        Put(c.files);
        ASSERT_TRUE(script->Start("main.txt"));
        cSave saved;
        // Starts at the opposite of the expected answer, so a slot that was never saved fails the
        // check.
        bool said = !c.again;
        kernel.onMessage = [&] {
            // Only the first message is saved and asked about.
            if (saved.GetData().children.empty()) {
                said = script->IsResumeAtText();
                script->Serialize(saved, false);
            }
        };
        RunToEnd();
        kernel.onMessage = nullptr;
        ASSERT_FALSE(kernel.calls.empty());
        // When the script starts with ".a", the message is the second call.
        const std::string message = kernel.calls[0].rfind("message ", 0) == 0 ? kernel.calls[0] : kernel.calls[1];
        script->Stop();
        saved.SetLoading(true);
        script->Serialize(saved, true);
        kernel.calls.clear();
        RunToEnd();
        // The first message shown after the restore.
        const auto shown = std::find_if(kernel.calls.begin(), kernel.calls.end(),
                                        [](const std::string& call) { return call.rfind("message ", 0) == 0; });
        const bool shownAgain = shown != kernel.calls.end() && unmarked(*shown) == unmarked(message);
        EXPECT_EQ(said, c.again);
        EXPECT_EQ(shownAgain, c.again);
    }
}

TEST_F(ScriptTest, PositionsAndStackSizesFromASlotAreBounded)
{
    Put({{"main.txt", ".a\n.b"}});
    cSave slot;
    {
        // Out-of-range values in the slot's "Data" child: a line far past the file's end, a
        // negative last line and a huge stack size.
        cSave data("Data", slot);
        data.GetData().strings["Name"] = "main.txt";
        data.GetData().ints["Line"] = 1000000;
        data.GetData().ints["LastLine"] = -7;
        data.GetData().ints["StackSize"] = 2000000000;
    }
    // The slot's top-level StackSize is set out of range too.
    slot.GetData().ints["StackSize"] = 2000000000;
    slot.SetLoading(true);
    script->Serialize(slot, true);

    cSave again;
    script->Serialize(again, false);
    // Both stack sizes come back held to cSave::kMaxEntries.
    EXPECT_EQ(again.GetData().GetInt("StackSize"), static_cast<int32_t>(cSave::kMaxEntries));
    const cSave::cData& data = *again.GetData().children.at("Data").Get();
    EXPECT_EQ(data.GetInt("StackSize"), static_cast<int32_t>(cSave::kMaxEntries));
    EXPECT_EQ(data.GetInt("Line"), 0);  // the resume line, -7 held to the first line
    EXPECT_EQ(data.GetInt("LastLine"), 0);
    ASSERT_TRUE(script->Step());
    // The restored game resumes at the first line, ".a".
    EXPECT_EQ(kernel.calls, std::vector<std::string>{"a "});
}
