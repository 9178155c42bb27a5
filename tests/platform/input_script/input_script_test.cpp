#include "platform/input_script/input_script.h"

#include "platform/dialogs/child_control.h"
#include "platform/dialogs/file_dialog.h"
#include "platform/dialogs/folder_dialog.h"
#include "platform/dialogs/message_box.h"
#include "platform/windows/app.h"
#include "platform/windows/message_loop.h"
#include "platform/windows/pointer.h"
#include "platform/windows/virtual_keys.h"
#include "platform/windows/window_host.h"

#include "application_end.h"
#include "environment_variable.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using namespace platform;

LResult PlainProc(WindowId window, uint32_t message, WParam wparam, LParam lparam)
{
    return DefWindowProc(window, message, wparam, lparam);
}

class InputScript : public ::testing::Test {
protected:
    void SetUp() override
    {
        static bool registered = [] {
            WindowClass windowClass;
            windowClass.name = "ScriptTestWindow";
            windowClass.proc = PlainProc;
            windowClass.hasBackground = true;
            windowClass.background = 0x00336699;
            return RegisterWindowClass(windowClass);
        }();
        ASSERT_TRUE(registered);
        CreateParams params;
        params.className = "ScriptTestWindow";
        params.style = kWsVisible | kWsCaption;
        params.width = 40;
        params.height = 30;
        window = CreateWindow(params);
        ASSERT_NE(window, 0u);
    }
    void TearDown() override { DestroyWindow(window); }

    // Lets the script's steps due now run.
    void RunDueSteps()
    {
        for (int i = 0; i < 10; ++i) {
            ProcessWindowEvents(false);
        }
    }

    // Handles the window's events until the condition holds, within a bound that only a script
    // that never goes on reaches.
    bool RunUntil(const std::function<bool()>& condition)
    {
        for (int i = 0; i < 2000 && !condition(); ++i) {
            ProcessWindowEvents(false);
            usleep(1000);
        }
        return condition();
    }

    // Long enough for a waiting await to look at its condition a few times.
    void RunSeveralTicks()
    {
        for (int i = 0; i < 40; ++i) {
            ProcessWindowEvents(false);
            usleep(1000);
        }
    }

    bool Exists(const std::string& name) { return fs::exists(folder.Utf8(name)); }

    TempFolder folder;
    WindowId window = 0;
};

TEST_F(InputScript, FolderLinesAnswerTheNextFolderDialogs)
{
    fs::create_directories(folder.Utf8("my game"));
    ASSERT_TRUE(StartInputScriptText(window, "folder " + folder.Utf8("my game") + "  \nfolder cancel\n"));
    std::string chosen;
    ASSERT_TRUE(BrowseForFolder(0, "", "", nullptr, chosen));
    EXPECT_EQ(chosen, folder.Engine("my game"));
    EXPECT_FALSE(BrowseForFolder(0, "", "", nullptr, chosen));
}

TEST_F(InputScript, FolderMustBeAbsoluteOrCancel)
{
    EXPECT_FALSE(StartInputScriptText(window, "folder relative/path\n"));
    EXPECT_FALSE(StartInputScriptText(window, "folder\n"));
}

TEST_F(InputScript, FileLinesAnswerTheNextFileDialogs)
{
    ASSERT_TRUE(StartInputScriptText(window, "file " + folder.Utf8("my save.sav") + "  \nfile cancel\nfile ok\n"));
    OpenFileName record;
    ASSERT_TRUE(GetSaveFileName(record));
    EXPECT_EQ(record.file, folder.Engine("my save.sav"));
    EXPECT_FALSE(GetSaveFileName(record));
    record.initialDir = folder.Engine();
    record.file = "proposed.sav";
    ASSERT_TRUE(GetSaveFileName(record));
    EXPECT_EQ(record.file, folder.Engine("proposed.sav"));
}

TEST_F(InputScript, FileMustBeAbsoluteOkOrCancel)
{
    EXPECT_FALSE(StartInputScriptText(window, "file relative.sav\n"));
    EXPECT_FALSE(StartInputScriptText(window, "file\n"));
}

TEST_F(InputScript, BoxesLineLogsEveryMessageBox)
{
    std::string log = folder.Utf8("boxes.txt");
    ASSERT_TRUE(StartInputScriptText(window, "boxes " + log + "\nanswer ok\nanswer cancel\n"));
    EXPECT_EQ(MessageBox(window, "Done", "Caption", kMbOk), kIdOk);
    // "\x8F\x49\x97\xB9": a Shift-JIS word, logged as UTF-8.
    EXPECT_EQ(MessageBox(window, "\x8F\x49\x97\xB9", "Caption", kMbOkCancel), kIdCancel);
    SetMessageBoxLog("");
    EXPECT_EQ(folder.ReadUtf8("boxes.txt"), "Caption\tDone\nCaption\t\xE7\xB5\x82\xE4\xBA\x86\n");
}

TEST_F(InputScript, TextStepWritesAControlsTextAsItsBytes)
{
    ControlParams params;
    params.kind = ChildKind::Edit;
    params.parent = window;
    params.id = 0xFFFF;
    params.text = "a\r\n\tb";
    params.style = kWsChild | kWsVisible | kEsMultiline;
    ASSERT_NE(CreateControl(params), 0u);
    ASSERT_TRUE(StartInputScriptText(window, "0 text 65535 " + folder.Utf8("edit text.txt") + "\n0 text 7 " +
                                                 folder.Utf8("none.txt") + "\n"));
    RunDueSteps();
    EXPECT_EQ(folder.ReadUtf8("edit text.txt"), "a\r\n\tb");
    EXPECT_FALSE(fs::exists(folder.Utf8("none.txt")));
    EXPECT_FALSE(StartInputScriptText(window, "0 text 70000 " + folder.Utf8("x") + "\n"));
    EXPECT_FALSE(StartInputScriptText(window, "0 text 1\n"));
}

TEST_F(InputScript, GrabStepWritesWhatTheWindowShows)
{
    ASSERT_TRUE(UpdateWindow(window));
    ASSERT_TRUE(StartInputScriptText(window, "0 grab " + folder.Utf8("window.png") + "\n"));
    RunDueSteps();
    ASSERT_TRUE(fs::exists(folder.Utf8("window.png")));
    EXPECT_EQ(folder.ReadUtf8("window.png").substr(1, 3), "PNG");
}

TEST_F(InputScript, TouchStepWritesAnEmptyFile)
{
    folder.WriteUtf8("old mark", "left from before");
    ASSERT_TRUE(StartInputScriptText(window, "0 touch " + folder.Utf8("mark") + "\n0 touch " +
                                                 folder.Utf8("old mark") + "\n"));
    RunDueSteps();
    ASSERT_TRUE(fs::exists(folder.Utf8("mark")));
    EXPECT_EQ(fs::file_size(folder.Utf8("mark")), 0u);
    EXPECT_EQ(folder.ReadUtf8("old mark"), "");
    EXPECT_FALSE(StartInputScriptText(window, "0 touch\n"));
}

// A script in a folder named in Shift-JIS bytes, as a game unpacked from an archive may be, whose
// steps write there: every path is taken as its bytes.
TEST_F(InputScript, PathsAreTheSystemsBytesUtf8OrNot)
{
    const std::string sjis = folder.Utf8("\x90\xAF\x8C\xA9");
    fs::create_directories(sjis);
    std::ofstream(sjis + "/script.txt") << "boxes " << sjis << "/boxes.txt\nanswer ok\n0 touch " << sjis
                                        << "/mark\n0 grab " << sjis << "/window.png\nawait file " << sjis
                                        << "/sign\n0 touch " << sjis << "/after\n";
    const EnvironmentVariable script(kInputScriptVariable, (sjis + "/script.txt").c_str());
    ASSERT_TRUE(UpdateWindow(window));
    ASSERT_TRUE(StartInputScript(window));
    RunDueSteps();
    EXPECT_TRUE(fs::exists(sjis + "/mark"));
    EXPECT_EQ(folder.ReadUtf8("\x90\xAF\x8C\xA9/window.png").substr(1, 3), "PNG");
    EXPECT_EQ(MessageBox(window, "Done", "Caption", kMbOk), kIdOk);
    SetMessageBoxLog("");
    EXPECT_EQ(folder.ReadUtf8("\x90\xAF\x8C\xA9/boxes.txt"), "Caption\tDone\n");
    RunSeveralTicks();
    EXPECT_FALSE(fs::exists(sjis + "/after"));
    std::ofstream(sjis + "/sign") << "x";
    EXPECT_TRUE(RunUntil([&] { return fs::exists(sjis + "/after"); }));
    // Nothing was written under another name.
    EXPECT_EQ(CountEntries(folder.Utf8()), 1);
}

// The keys pressed, as a pump would take them: each batch it takes before finding the queue
// empty ends with "|".
std::string TakeKeyBatches(int rounds)
{
    std::string batches;
    for (int round = 0; round < rounds; ++round) {
        std::string batch;
        Message message;
        while (PeekMessage(message, true)) {
            if (message.message == kWmKeyDown) {
                batch += static_cast<char>(message.wparam);
            }
        }
        batches += batch.empty() ? "" : batch + "|";
        usleep(1000);
    }
    return batches;
}

// However long it has been due, a "+" step waits for the program's eighth look at an empty queue.
TEST_F(InputScript, PlusTimeStepWaitsForThePumpToSettle)
{
    ASSERT_TRUE(StartInputScriptText(window, "+0 key A\n"));
    usleep(50000);
    EXPECT_EQ(TakeKeyBatches(7), "");
    EXPECT_EQ(TakeKeyBatches(200), "A|");
}

// A step after a "+" time waits for the one before it, however early its own time is, and
// reaches the pump in a batch of its own even when both are due at once.
TEST_F(InputScript, PlusTimeStepsArriveOneBatchAtATime)
{
    ASSERT_TRUE(StartInputScriptText(window, "0 key A\n+0 key B\n+0 key C\n100000 key D\n+0 key E\n"));
    EXPECT_EQ(TakeKeyBatches(200), "A|B|C|");
    EXPECT_FALSE(StartInputScriptText(window, "+ key A\n"));
    EXPECT_FALSE(StartInputScriptText(window, "+-1 key A\n"));
}

TEST_F(InputScript, AwaitPollReleasesItsStepsAtTheFirstNewPollOfItsKind)
{
    ASSERT_TRUE(StartInputScriptText(window, "await poll 2\n0 grab " + folder.Utf8("after.png") +
                                                 "\nawait poll 2\n0 grab " + folder.Utf8("second.png") + "\n"));
    NoteInputPoll(3);
    RunSeveralTicks();
    EXPECT_FALSE(Exists("after.png"));
    // Steps of time 0 run as the poll begins, before it reads its events.
    NoteInputPoll(2);
    EXPECT_TRUE(Exists("after.png"));
    EXPECT_FALSE(Exists("second.png"));
    NoteInputPoll(2);
    EXPECT_TRUE(Exists("second.png"));
}

TEST_F(InputScript, AwaitRepeatsItsStepUntilMetThenRunsTheNextSteps)
{
    const std::string script = "await poll 1 every 5 grab " + folder.Utf8("repeat.png") + "\n0 grab " +
                               folder.Utf8("after.png") + "\n";
    ASSERT_TRUE(StartInputScriptText(window, script));
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(RunUntil([&] { return Exists("repeat.png"); })) << "repeat " << i;
        fs::remove(folder.Utf8("repeat.png"));
    }
    EXPECT_FALSE(Exists("after.png"));
    NoteInputPoll(1);
    EXPECT_TRUE(Exists("after.png"));
}

TEST_F(InputScript, AwaitPointerWaitsForTheProgramToSetThePointer)
{
    ASSERT_TRUE(StartInputScriptText(window, "await pointer\n0 grab " + folder.Utf8("after.png") + "\n"));
    RunSeveralTicks();
    EXPECT_FALSE(Exists("after.png"));
    ASSERT_TRUE(SetCursorPos(3, 4));
    EXPECT_TRUE(RunUntil([&] { return Exists("after.png"); }));
}

TEST_F(InputScript, AwaitFocusWaitsForTheWindowToHaveTheKeyboard)
{
    CreateParams params;
    params.className = "ScriptTestWindow";
    params.style = kWsVisible | kWsCaption;
    params.width = 20;
    params.height = 20;
    const WindowId other = CreateWindow(params);
    ASSERT_NE(other, 0u);
    GetWindowWidget(other)->activateWindow();
    RunSeveralTicks();
    ASSERT_EQ(QGuiApplication::focusWindow(), GetWindowWidget(other)->windowHandle());
    ASSERT_TRUE(StartInputScriptText(window, "await focus\n0 touch " + folder.Utf8("after") + "\n"));
    RunSeveralTicks();
    EXPECT_FALSE(Exists("after"));
    GetWindowWidget(window)->activateWindow();
    EXPECT_TRUE(RunUntil([&] { return Exists("after"); }));
    DestroyWindow(other);
}

TEST_F(InputScript, AwaitFileWaitsForTheFileAndChainsWithOtherAwaits)
{
    const std::string script = "await file " + folder.Utf8("sign 1") + "\nawait file " + folder.Utf8("sign 2") +
                               "\n0 grab " + folder.Utf8("after.png") + "\n";
    ASSERT_TRUE(StartInputScriptText(window, script));
    folder.WriteUtf8("sign 2", "x");
    RunSeveralTicks();
    EXPECT_FALSE(Exists("after.png"));
    folder.WriteUtf8("sign 1", "x");
    EXPECT_TRUE(RunUntil([&] { return Exists("after.png"); }));
}

// A dialog shown with the keyboard releases the steps after the await, and the dialog step writes
// where the dialog and its named parts stand on the screen, each inside the dialog, the folder it
// shows and the part that has the keyboard focus.
TEST_F(InputScript, AwaitDialogWaitsForADialogWhoseStepWritesWhereItsPartsStand)
{
    ASSERT_TRUE(StartInputScriptText(window, "await dialog\n0 dialog " + folder.Utf8("places") + "\n"));
    RunSeveralTicks();
    EXPECT_FALSE(Exists("places"));
    std::string written;
    int looks = 0;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog && (Exists("places") || ++looks > 2000)) {
            written = Exists("places") ? folder.ReadUtf8("places") : "";
            dialog->reject();
        }
    });
    closer.start(5);
    std::string chosen;
    EXPECT_FALSE(BrowseForFolder(window, "Choose", folder.Engine(), nullptr, chosen));
    std::map<std::string, std::vector<int>> places;
    std::string shown;
    std::string focused;
    std::istringstream lines(written);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string name;
        fields >> name;
        if (name == "folder" || name == "focus") {
            std::getline(fields >> std::ws, name == "folder" ? shown : focused);
            continue;
        }
        std::vector<int>& rect = places[name];
        rect.resize(4);
        fields >> rect[0] >> rect[1] >> rect[2] >> rect[3];
    }
    EXPECT_EQ(shown, folder.Utf8()) << "the folder the dialog shows";
    EXPECT_EQ(focused, "fileNameEdit") << "the part that has the keyboard focus as the dialog opens";
    ASSERT_EQ(places.count("dialog"), 1u) << written;
    ASSERT_EQ(places.count("toParentButton"), 1u) << written;
    const std::vector<int>& dialog = places["dialog"];
    for (const auto& [name, rect] : places) {
        EXPECT_GT(rect[2], 0) << name;
        EXPECT_GE(rect[0], dialog[0]) << name;
        EXPECT_LE(rect[0] + rect[2], dialog[0] + dialog[2]) << name;
        EXPECT_GE(rect[1], dialog[1]) << name;
        EXPECT_LE(rect[1] + rect[3], dialog[1] + dialog[3]) << name;
    }
}

// However long they have been due, a timed step and an await's look never run in the round of
// event handling that set them going: a program that handles its events only between pieces of
// other work has done a piece of it between any two links of such a chain.
TEST_F(InputScript, StepsAndAwaitsGoOnOneRoundOfEventsAtATime)
{
    folder.WriteUtf8("sign", "x");
    ASSERT_TRUE(StartInputScriptText(window, "await file " + folder.Utf8("sign") + "\n1 touch " +
                                                 folder.Utf8("first") + "\nawait file " + folder.Utf8("first") +
                                                 "\n0 touch " + folder.Utf8("second") + "\n"));
    std::string rounds;
    for (int round = 0; round < 10 && !Exists("second"); ++round) {
        usleep(30000);  // longer than an await's look and the step's time
        ProcessWindowEvents(false);
        rounds += Exists("second") ? "2" : Exists("first") ? "1" : "0";
    }
    EXPECT_EQ(rounds, "012");
}

TEST_F(InputScript, MalformedAwaitLinesAreRefused)
{
    for (const char* line : {"await", "await poll", "await poll x", "await poll -1", "await file", "await file relative",
                             "await nothing", "await dialog box", "await poll 1 every", "await poll 1 every 0 key A",
                             "await poll 1 every 10", "await poll 1 every 10 answer ok", "await poll 1 often 10 key A",
                             "await pointer every 10 key NoSuchKey"}) {
        EXPECT_FALSE(StartInputScriptText(window, std::string(line) + "\n")) << line;
    }
}

// A key held stays down across frames until it is released; only its own message arrives.
TEST_F(InputScript, HeldKeyStaysDownUntilReleased)
{
    ASSERT_TRUE(SendScriptKeyHold(window, "Control", true));
    EXPECT_TRUE(IsKeyDown(kVkControl));
    Message message;
    ASSERT_TRUE(PeekMessage(message, true));
    EXPECT_EQ(message.message, kWmKeyDown);
    EXPECT_EQ(message.wparam, kVkControl);
    EXPECT_FALSE(PeekMessage(message, false));
    ASSERT_TRUE(SendScriptKeyHold(window, "Control", false));
    EXPECT_FALSE(IsKeyDown(kVkControl));
    EXPECT_FALSE(SendScriptKeyHold(window, "NoSuchKey", true));
}

}  // namespace
