/*
 * Drives cEvents, the per-frame input poll, with scripted keys, clicks, wheel turns and pointer
 * moves and with a pad read from file-scope state, and checks the command that each frame yields
 * in each game mode. It also checks what the poll carries out itself: switching to full screen and
 * back, pop-up menu choices, pages opened on the desktop, the quit and title questions, the saving
 * of global values, pointer hiding, and refusals while a movie plays. The fixture keeps settings
 * in a temporary folder, enables input and drains left-over input by polling idle frames; teardown
 * releases the pad and drains again, so that nothing a test held reaches the next one.
 */
#include "game/program/events.h"

#include "foundation/direct_show.h"
#include "foundation/test_game.h"
#include "game/game_window.h"
#include "game/kernel/kernel_system.h"
#include "game/kernel/save_file.h"
#include "game/message/msg_log.h"
#include "game/message/msg_test_support.h"
#include "game/program/main_menu.h"
#include "game/program/main_window.h"
#include "game/saved_options.h"
#include "game/settings/option.h"
#include "game/state_bytes.h"
#include "game/test_save_folder.h"
#include "installed_clock.h"
#include "platform/dialogs/message_box.h"
#include "platform/files/file_system.h"
#include "platform/input_script/input_script.h"
#include "platform/media/clock.h"
#include "platform/media/joystick.h"
#include "platform/media/movie_player.h"
#include "platform/media/test_movie.h"
#include "platform/system/shell.h"
#include "platform/windows/full_screen.h"
#include "platform/windows/menu.h"
#include "platform/windows/message_loop.h"
#include "platform/windows/pointer.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace {

// The pad as a test sets it.
platform::JoystickState pad;
// False makes the joystick source report no pad, so the poll reads nothing from pad.
bool padPresent = false;

class Events : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = GameWindow();
        ASSERT_NE(window, 0u);
        // Settings go to an ini in the temporary folder, which the full-screen test reads back.
        cOption::SetSettingsPath(folder.Engine("VeskVosk.ini"));
        padPresent = false;
        pad = platform::JoystickState{};
        // The lambda captures nothing; it copies the file-scope pad into the state asked for and
        // reports whether a pad is there.
        platform::SetJoystickSource([](platform::JoystickState& state) {
            state = pad;
            return padPresent;
        });
        events = cEvents::Instance();
        events->SetEnabled(true);
        // Polls away whatever input earlier tests left queued before this test's first frame.
        Drain();
    }
    void TearDown() override
    {
        // A pad let go of: the events forget the directions and buttons a test held.
        pad = platform::JoystickState{};
        // The pad is reported present with everything released, since a missing pad changes
        // nothing, as the pad test shows, and so would leave held directions standing.
        padPresent = true;
        Drain();
        platform::SetJoystickSource({});
        cOption::SetSettingsPath("");
    }

    void Drain()
    {
        for (int i = 0; i < 3; ++i) {
            events->Poll(GAMEMODE_IDLE);
        }
    }

    // One frame in the mode; the frame's command.
    int Frame(GameMode mode)
    {
        events->Poll(mode);
        return events->GetCommand();
    }

    // Sends one scripted key with the given Shift and Alt, Control never held, and returns the
    // command of the frame that follows.
    int Key(GameMode mode, const char* name, bool shift = false, bool alt = false)
    {
        EXPECT_TRUE(platform::SendScriptKey(window, name, shift, false, alt)) << name;
        return Frame(mode);
    }

    TempFolder folder;
    SavedOptions options;
    platform::WindowId window = 0;
    cEvents* events = nullptr;
};

}  // namespace

TEST_F(Events, KeysGiveTheCommandsOfEachModesTables)
{
    struct Case {
        GameMode mode;
        const char* key;
        bool shift;
        int command;
    };
    // Idle uses only the table shared by all modes, so Return and Space give nothing there while
    // F2 still gives HIDE. Modal has its own table, where PageDown cancels and Numpad3 pages down;
    // Message maps Insert and Delete to SAVE and LOAD, or to the quick versions with Shift, and
    // gives nothing for Escape.
    const Case cases[] = {
        // Idle: only the table of every mode.
        {GAMEMODE_IDLE, "Return", false, 0}, {GAMEMODE_IDLE, "Space", false, 0}, {GAMEMODE_IDLE, "F2", false, HIDE},
        {GAMEMODE_IDLE, "Insert", false, 0},
        // Modal.
        {GAMEMODE_MODAL, "Space", false, CLICK}, {GAMEMODE_MODAL, "Return", false, CLICK},
        {GAMEMODE_MODAL, "Escape", false, CANCEL}, {GAMEMODE_MODAL, "Backspace", false, CANCEL},
        {GAMEMODE_MODAL, "Tab", false, CANCEL}, {GAMEMODE_MODAL, "End", false, CANCEL},
        {GAMEMODE_MODAL, "PageDown", false, CANCEL}, {GAMEMODE_MODAL, "Numpad3", false, PAGEDOWN},
        {GAMEMODE_MODAL, "PageUp", false, PAGEUP}, {GAMEMODE_MODAL, "Numpad9", false, PAGEUP},
        {GAMEMODE_MODAL, "Numpad4", false, LEFT}, {GAMEMODE_MODAL, "Up", false, UP},
        {GAMEMODE_MODAL, "Numpad2", false, DOWN}, {GAMEMODE_MODAL, "Insert", false, 0},
        {GAMEMODE_MODAL, "F3", false, LOG},
        // Message, with the shared table.
        {GAMEMODE_MESSAGE, "Return", false, OK}, {GAMEMODE_MESSAGE, "Down", false, OK},
        {GAMEMODE_MESSAGE, "Numpad2", false, OK}, {GAMEMODE_MESSAGE, "Up", false, LOG},
        {GAMEMODE_MESSAGE, "Numpad8", false, LOG}, {GAMEMODE_MESSAGE, "End", false, AUTO},
        {GAMEMODE_MESSAGE, "Numpad7", false, AUTO}, {GAMEMODE_MESSAGE, "PageDown", false, SKIP},
        {GAMEMODE_MESSAGE, "Numpad1", false, SKIP}, {GAMEMODE_MESSAGE, "Space", false, NEXT},
        {GAMEMODE_MESSAGE, "Backspace", false, LOG}, {GAMEMODE_MESSAGE, "Tab", false, HIDE},
        {GAMEMODE_MESSAGE, "NumpadSubtract", false, HIDE}, {GAMEMODE_MESSAGE, "NumpadAdd", false, LOG},
        {GAMEMODE_MESSAGE, "Insert", false, SAVE}, {GAMEMODE_MESSAGE, "Delete", false, LOAD},
        {GAMEMODE_MESSAGE, "Numpad0", false, SAVE}, {GAMEMODE_MESSAGE, "NumpadDecimal", false, LOAD},
        {GAMEMODE_MESSAGE, "Insert", true, QSAVE}, {GAMEMODE_MESSAGE, "Delete", true, QLOAD},
        {GAMEMODE_MESSAGE, "Numpad0", true, QSAVE}, {GAMEMODE_MESSAGE, "Escape", false, 0},
        // Select and Map.
        {GAMEMODE_SELECT, "Return", false, CLICK}, {GAMEMODE_SELECT, "Up", false, UP},
        {GAMEMODE_SELECT, "PageUp", false, LOG}, {GAMEMODE_SELECT, "End", false, 0},
        {GAMEMODE_MAP, "Numpad6", false, RIGHT}, {GAMEMODE_MAP, "Delete", true, QLOAD},
        {GAMEMODE_MAP, "Space", false, NEXT},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Key(c.mode, c.key, c.shift), c.command)
            << "mode " << int(c.mode) << " key " << c.key << (c.shift ? " with Shift" : "");
    }
}

TEST_F(Events, ButtonsAndWheelFollowTheAssignmentOutsideModal)
{
    struct Case {
        GameMode mode;
        const char* input;
        int command;
    };
    // Modal maps the buttons and wheel for itself; the other modes go through the player's
    // assignment, which by default turns wheel up into LOG and wheel down into NEXT.
    const Case cases[] = {
        {GAMEMODE_MESSAGE, "left", CLICK},   {GAMEMODE_MODAL, "left", CLICK},
        {GAMEMODE_MODAL, "right", CANCEL},   {GAMEMODE_MODAL, "middle", CANCEL},
        {GAMEMODE_MODAL, "up", PAGEUP},      {GAMEMODE_MODAL, "down", PAGEDOWN},
        {GAMEMODE_MESSAGE, "up", LOG},       {GAMEMODE_MESSAGE, "down", NEXT},
        {GAMEMODE_SELECT, "down", NEXT},     {GAMEMODE_IDLE, "up", LOG},
    };
    for (const Case& c : cases) {
        std::string input = c.input;
        if (input == "up" || input == "down") {
            // The last argument picks the direction: true turns the wheel up.
            ASSERT_TRUE(platform::SendScriptWheel(window, 10, 10, input == "up"));
        } else {
            // Button index: 0 left, 1 right, 2 middle.
            ASSERT_TRUE(platform::SendScriptClick(window, 10, 10, input == "right" ? 1 : input == "middle" ? 2 : 0));
        }
        EXPECT_EQ(Frame(c.mode), c.command) << "mode " << int(c.mode) << " " << c.input;
    }
    // An assignment of 0, or of a code the pump keeps to itself, gives nothing; Modal ignores both.
    gOption.CommandWD = 0;
    gOption.CommandWU = 40;
    ASSERT_TRUE(platform::SendScriptWheel(window, 10, 10, false));
    EXPECT_EQ(Frame(GAMEMODE_MESSAGE), 0);
    ASSERT_TRUE(platform::SendScriptWheel(window, 10, 10, true));
    EXPECT_EQ(Frame(GAMEMODE_MESSAGE), 0);
    ASSERT_TRUE(platform::SendScriptWheel(window, 10, 10, true));
    EXPECT_EQ(Frame(GAMEMODE_MODAL), PAGEUP);
    // Keys follow the assignment too: reassigning Space makes it CANCEL in Select.
    gOption.CommandSP = CANCEL;
    EXPECT_EQ(Key(GAMEMODE_SELECT, "Space"), CANCEL);
}

TEST_F(Events, PadGivesEachPressOnceDirectionsBeforeButtons)
{
    padPresent = true;
    pad.x = 0;           // held left
    pad.buttons = 1;     // and button 1
    // One command per frame: the held direction comes out first, the button in the next frame, and
    // the third frame shows that a held press is not repeated.
    EXPECT_EQ(Frame(GAMEMODE_MESSAGE), LEFT);
    EXPECT_EQ(Frame(GAMEMODE_MESSAGE), OK);  // button 1's default assignment
    EXPECT_EQ(Frame(GAMEMODE_MESSAGE), 0);
    pad.buttons = 0;
    EXPECT_EQ(Frame(GAMEMODE_MESSAGE), 0);
    // Two buttons pressed together come out over two frames, button 1 before button 3.
    pad.buttons = 1 | 4;
    EXPECT_EQ(Frame(GAMEMODE_MESSAGE), OK);
    EXPECT_EQ(Frame(GAMEMODE_MESSAGE), HIDE);  // button 3
    // An axis reads 0 as one end, 65535 as the other and 32768 as the middle, so this is a pure
    // downward press and the next line a pure rightward one.
    pad.x = 32768;
    pad.y = 65535;
    EXPECT_EQ(Frame(GAMEMODE_MESSAGE), DOWN);
    pad.x = 65535;
    EXPECT_EQ(Frame(GAMEMODE_MESSAGE), RIGHT);
    pad.buttons = 2;
    // A newly pressed button whose assignment is cleared gives nothing, in Modal as elsewhere.
    gOption.CommandPad[1] = 0;
    EXPECT_EQ(Frame(GAMEMODE_MODAL), 0);
    padPresent = false;  // a pad that cannot be read changes nothing
    EXPECT_EQ(Frame(GAMEMODE_MODAL), 0);
}

TEST_F(Events, AltAloneGivesNothingAndAltReturnSwitchesFullScreenAndBack)
{
    EXPECT_EQ(Key(GAMEMODE_MESSAGE, "Alt"), 0);
    EXPECT_EQ(Key(GAMEMODE_MESSAGE, "Return", false, true), 0);  // carried out inside the pump
    EXPECT_TRUE(platform::IsWindowFullScreen(window));
    EXPECT_TRUE(gOption.GetScreenMode());
    EXPECT_NE(folder.ReadUtf8("VeskVosk.ini").find("ScreenMode=1\r\n"), std::string::npos);
    platform::MenuId bar = cMainMenu::Instance().GetHandle();
    // In full screen the menu bar belongs to the separate menu window, and the game window has
    // none.
    EXPECT_EQ(platform::GetMenu(cMenuWindow::Instance()->GetHandle().Get()), bar);
    EXPECT_EQ(platform::GetMenu(window), 0u);
    platform::MenuItemState state;
    ASSERT_TRUE(platform::GetMenuItemState(bar, FULLSCREEN, state));
    EXPECT_TRUE(state.checked);
    int32_t width = 0, height = 0;
    // The client area stays 800 by 600 in full screen and back in the window.
    ASSERT_TRUE(platform::GetClientSize(window, width, height));
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 600);
    // Asking for the mode the window is in changes nothing.
    EXPECT_FALSE(cMainWindow::Instance()->SetFullScreen(true));

    // A menu choice is posted as a command message; the poll carries out WINDOW itself and the
    // frame yields no command.
    ASSERT_TRUE(platform::PostMessage(window, platform::kWmCommand, WINDOW, 0));
    EXPECT_EQ(Frame(GAMEMODE_MODAL), 0);
    EXPECT_FALSE(platform::IsWindowFullScreen(window));
    EXPECT_FALSE(gOption.GetScreenMode());
    // The screen mode is written to the settings file as soon as it changes.
    EXPECT_NE(folder.ReadUtf8("VeskVosk.ini").find("ScreenMode=0\r\n"), std::string::npos);
    EXPECT_EQ(platform::GetMenu(window), bar);
    ASSERT_TRUE(platform::GetMenuItemState(bar, WINDOW, state));
    EXPECT_TRUE(state.checked);
    ASSERT_TRUE(platform::GetClientSize(window, width, height));
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 600);
}

// A picture smaller than the screen stands between black borders in full screen. The strip with
// the menu bar spans the screen's top and shows while the pointer touches the screen's top edge,
// over the border as over the picture.
TEST_F(Events, FullScreenMenuStripSpansTheScreenAndShowsAtItsTopEdge)
{
    TestGame::Get().LoadConfig("[System]\r\nScreenSizeW=640\r\nScreenSizeH=400\r\n");
    ASSERT_TRUE(cMainWindow::Instance()->SetFullScreen(true));
    const platform::WindowId strip = cMenuWindow::Instance()->GetHandle().Get();
    int32_t screenWidth = 0, screenHeight = 0, width = 0, height = 0;
    ASSERT_TRUE(platform::GetScreenSize(screenWidth, screenHeight));
    ASSERT_TRUE(platform::GetClientSize(strip, width, height));
    EXPECT_EQ(width, screenWidth);
    // The picture fills the screen's width: its row y lies at screen row border + y * scale.
    const double scale = screenWidth / 640.0;
    ASSERT_LT(400 * scale, screenHeight) << "the screen leaves no border above the picture";
    const double border = (screenHeight - 400 * scale) / 2;
    // Screen row 0 lies above the picture, so it maps to a negative client row. With a 1280 by
    // 1024 screen, for example: scale 2, picture 800 high, border 112, and -112 / 2 + 1 gives
    // client row -55, which is screen row 2, still on the border.
    const int32_t screenTop = static_cast<int32_t>(-border / scale) + 1;
    struct Move {
        int32_t y;
        bool shown;
    };
    // Client row 0 is the picture's top but lies below the border, so the strip hides there;
    // moving back to screenTop must show it again, and row 300 is well inside the picture.
    for (const Move& move : {Move{screenTop, true}, Move{0, false}, Move{screenTop, true}, Move{300, false}}) {
        ASSERT_TRUE(platform::SendScriptMove(window, 320, move.y));
        Frame(GAMEMODE_MESSAGE);
        EXPECT_EQ(platform::IsWindowVisible(strip), move.shown) << move.y;
    }
    EXPECT_TRUE(cMainWindow::Instance()->SetFullScreen(false));
    // Restores the 800 by 600 picture that the other tests expect.
    TestGame::Get().LoadConfig("[System]\r\nScreenSizeW=800\r\nScreenSizeH=600\r\n");
}

TEST_F(Events, PopUpMenuChoiceArrivesInTheNextFrame)
{
    // The queued choice is the pick in the pop-up that the right click opens; the click's own
    // frame gives nothing, and the pick comes out the frame after.
    platform::QueuePopupMenuChoice(LOG);
    ASSERT_TRUE(platform::SendScriptClick(window, 10, 10, 1));  // right button: MENU by default
    EXPECT_EQ(Frame(GAMEMODE_MESSAGE), 0);
    EXPECT_EQ(Frame(GAMEMODE_MESSAGE), LOG);
    // A choice of 0 gives nothing in either frame.
    platform::QueuePopupMenuChoice(0);  // dismissed
    ASSERT_TRUE(platform::SendScriptClick(window, 10, 10, 1));
    EXPECT_EQ(Frame(GAMEMODE_MESSAGE), 0);
    EXPECT_EQ(Frame(GAMEMODE_MESSAGE), 0);
}

namespace {

// The desktop stand-in of the page test: how it answers, and what it was asked to open.
platform::DesktopAnswer desktopAnswer = platform::DesktopAnswer::kOpened;
// Records the address each open request asked for.
std::string askedToOpen;

// A u8 literal has type const char8_t*, which does not convert to std::string implicitly, so its
// bytes are read as char.
std::string Utf8(const char8_t* text)
{
    return reinterpret_cast<const char*>(text);
}

}  // namespace

// F1 asks the desktop to open the help page, the home-page command the maker's page. Where the
// desktop has no program for it, the player is told in a message box and the terminal names the
// page at once; where its opener starts but then fails, the same news comes through the window's
// queue in the next frame; where it opens the page, nothing is said.
TEST_F(Events, PageThatTheDesktopCannotOpenIsToldToThePlayerAndOnStandardError)
{
    // Replaces the desktop's opener: records the address and returns the answer chosen for the
    // current case.
    platform::SetOpenDocumentHook([](const std::string& url) {
        askedToOpen = url;
        return desktopAnswer;
    });
    // Message boxes are appended to this file rather than shown, so whether the file exists tells
    // whether a box appeared.
    platform::SetMessageBoxLog(folder.Utf8("boxes.txt"));
    struct Page {
        int command;
        const char* name;
        std::string box;
    };
    const Page pages[] = {
        {HELP, "help page", Utf8(u8"ヘルプを開くプログラムが見つかりません。")},
        {HOMEPAGE, "home page", Utf8(u8"ホームページを開くプログラムが見つかりません。")},
    };
    using platform::DesktopAnswer;
    for (const Page& page : pages) {
        for (DesktopAnswer answer : {DesktopAnswer::kOpened, DesktopAnswer::kNoProgram, DesktopAnswer::kOpenerFailed}) {
            SCOPED_TRACE(std::string(page.name) + " " + std::to_string(static_cast<int>(answer)));
            desktopAnswer = answer;
            askedToOpen.clear();
            // A box is expected only when the page fails to open, so an OK answer is queued only
            // then.
            if (answer != DesktopAnswer::kOpened) {
                platform::QueueMessageBoxAnswer(platform::kIdOk);
            }
            // Stderr is captured separately for the frame that asks and for the frame after, to
            // tell a report made at once from one that arrives through the queue.
            testing::internal::CaptureStderr();
            if (page.command == HELP) {
                EXPECT_EQ(Key(GAMEMODE_MESSAGE, "F1"), 0);
            } else {
                ASSERT_TRUE(platform::PostMessage(window, platform::kWmCommand, HOMEPAGE, 0));
                EXPECT_EQ(Frame(GAMEMODE_MESSAGE), 0);
            }
            const std::string saidAtOnce = testing::internal::GetCapturedStderr();
            const bool boxAtOnce = std::filesystem::exists(folder.Utf8("boxes.txt"));
            testing::internal::CaptureStderr();
            EXPECT_EQ(Frame(GAMEMODE_MESSAGE), 0);
            const std::string saidLater = testing::internal::GetCapturedStderr();
            if (page.command == HELP) {
                ASSERT_EQ(askedToOpen.rfind("file:///", 0), 0u) << askedToOpen;
                ASSERT_TRUE(askedToOpen.ends_with("/Help/index.htm")) << askedToOpen;
            } else {
                ASSERT_EQ(askedToOpen, "https://example.com/");
            }
            const std::string shown = page.command == HELP ? askedToOpen.substr(7) : askedToOpen;
            // program_invocation_short_name is the GNU C library's name of the running program,
            // which starts the line.
            const std::string line = std::string(program_invocation_short_name) +
                                     ": the desktop has no program to open the " + std::string(page.name) + " " + shown +
                                     "\n";
            EXPECT_EQ(saidAtOnce, answer == DesktopAnswer::kNoProgram ? line : "");
            EXPECT_EQ(boxAtOnce, answer == DesktopAnswer::kNoProgram);
            EXPECT_EQ(saidLater, answer == DesktopAnswer::kOpenerFailed ? line : "");
            if (answer == DesktopAnswer::kOpened) {
                EXPECT_FALSE(std::filesystem::exists(folder.Utf8("boxes.txt")));
            } else {
                EXPECT_EQ(folder.ReadUtf8("boxes.txt"), "Vesk! Vosk!\t" + page.box + "\n");
            }
            // Removed so that the next case starts without a box file.
            std::filesystem::remove(folder.Utf8("boxes.txt"));
        }
    }
    platform::SetMessageBoxLog("");
    platform::SetOpenDocumentHook(nullptr);
}

TEST_F(Events, AnsweringNoOrCancelLeavesTheGameWhereItWas)
{
    platform::QueueMessageBoxAnswer(platform::kIdNo);
    ASSERT_TRUE(platform::PostMessage(window, platform::kWmCommand, QUIT, 0));
    // Poll still returns true: the No answer keeps the window and the game alive, and no command
    // comes out of the frame.
    EXPECT_TRUE(events->Poll(GAMEMODE_MESSAGE));
    EXPECT_EQ(events->GetCommand(), 0);
    EXPECT_TRUE(platform::IsWindow(window));
    EXPECT_TRUE(events->IsAlive());

    platform::QueueMessageBoxAnswer(platform::kIdCancel);
    ASSERT_TRUE(platform::PostMessage(window, platform::kWmCommand, TITLE, 0));
    // Cancel to the title question keeps input active and the mode where it was.
    EXPECT_TRUE(events->Poll(GAMEMODE_MESSAGE));
    EXPECT_TRUE(events->IsActive());
    EXPECT_EQ(GetGameMode(), GAMEMODE_MESSAGE);
}

// Back at the title the old game's last message is gone for good: a redraw (a font change
// restarts the message) brings nothing of it back.
TEST_F(Events, ReturnToTheTitleTakesTheLastMessageWithIt)
{
    StandInMsgBox box;
    cMsg::Instance()->SetMessage("名前", "最後の文。", "", false);
    platform::QueueMessageBoxAnswer(platform::kIdOk);
    ASSERT_TRUE(platform::PostMessage(window, platform::kWmCommand, TITLE, 0));
    // A confirmed return to the title makes the poll return false.
    EXPECT_FALSE(events->Poll(GAMEMODE_MESSAGE));
    // Input is switched back on for the tests that follow.
    events->SetEnabled(true);
    EXPECT_EQ(Redrawn(box), (std::vector<std::string>{"name ", "draw"}));
    // Empties the backlog so the old message reaches no other test.
    cMsgLog::Instance()->Clear();
}

TEST_F(Events, DisabledInputGivesNoCommandAndRunsNoSystemCommand)
{
    events->SetEnabled(false);
    // With input disabled, the mode is seen as IDLE.
    EXPECT_EQ(GetGameMode(), GAMEMODE_IDLE);
    ASSERT_TRUE(platform::SendScriptKey(window, "Return", false, false, false));
    EXPECT_FALSE(events->Poll(GAMEMODE_MESSAGE));
    EXPECT_EQ(events->GetCommand(), 0);
    // Alt+Return, which switches to full screen when input is enabled, is not carried out.
    ASSERT_TRUE(platform::SendScriptKey(window, "Return", false, false, true));
    EXPECT_FALSE(events->Poll(GAMEMODE_MESSAGE));
    EXPECT_FALSE(platform::IsWindowFullScreen(window));
    events->SetEnabled(true);
}

// A script may change a global many times between two frames; the next poll writes the file once,
// with input enabled or not.
TEST_F(Events, EachPollWritesTheGlobalValuesChangedSinceTheFrameBefore)
{
    const TestSaveFolder saves(folder.Engine("save"));
    // Maps global flag G001 to SCORE, so $SCORE is stored as UG001 in the global file.
    TestGame::Get().LoadConfig("[UserFlags]\nG001 = SCORE\n");
    cKernelSystem* system = cKernelSystem::Instance();
    const std::string file = folder.Utf8("save/global.dat");
    // The same checks run with input enabled and disabled.
    for (bool enabled : {true, false}) {
        events->SetEnabled(enabled);
        for (int value = 1; value <= 3; ++value) {
            ASSERT_TRUE(system->SetValue("$SCORE", value));
        }
        // Setting the value writes nothing; the next poll writes the file once, holding only the
        // last value, 3.
        EXPECT_FALSE(std::filesystem::exists(file));
        events->Poll(GAMEMODE_MESSAGE);
        EXPECT_EQ(folder.ReadUtf8("save/global.dat"), "BaseData" + state_bytes::IntNode({{"UG001", 3}}));
        std::filesystem::remove(file);
        // A poll with nothing changed since the last one writes nothing.
        events->Poll(GAMEMODE_MESSAGE);
        EXPECT_FALSE(std::filesystem::exists(file));
        // Resets the value and flushes it, so the next pass starts from a change.
        ASSERT_TRUE(system->SetValue("$SCORE", 0));
        events->Poll(GAMEMODE_MESSAGE);
        std::filesystem::remove(file);
    }
    events->SetEnabled(true);
}

TEST_F(Events, PointerSetByTheGameIsReadBackInClientCoordinates)
{
    // Values set by the game are read back in client coordinates after the next poll.
    events->SetMousePos(123, 45);
    events->Poll(GAMEMODE_IDLE);
    EXPECT_EQ(events->GetMouseX(), 123);
    EXPECT_EQ(events->GetMouseY(), 45);
    ASSERT_TRUE(platform::SendScriptClick(window, 5, 6, 0));
    events->Poll(GAMEMODE_IDLE);
    // The scripted click sends the press and then the release, so the button is up after the poll.
    EXPECT_FALSE(events->IsButtonDown());  // the release came last
}

TEST_F(Events, CommandWordsArriveLikeMenuChoices)
{
    // A posted word arrives in the next frame like a menu choice, while a word with no command is
    // refused.
    ASSERT_TRUE(PostCommandWord("qsave"));
    EXPECT_EQ(Frame(GAMEMODE_MESSAGE), QSAVE);
    EXPECT_FALSE(PostCommandWord("title"));
}

TEST_F(Events, InputScriptNamedByTheEnvironmentDrivesTheWindow)
{
    // The script answers the next question No and, at time 0, presses Shift+Insert.
    folder.WriteUtf8("script.txt", "answer no\n0 key Insert shift\n");
    // The variable is read only when the script starts, so it is unset straight after.
    setenv(platform::kInputScriptVariable, folder.Utf8("script.txt").c_str(), 1);
    bool started = platform::StartInputScript(window);
    unsetenv(platform::kInputScriptVariable);
    ASSERT_TRUE(started);
    int command = 0;
    // The step is due at once; it runs at the first event round that sees its timer.
    for (int round = 0; round < 200 && command == 0; ++round) {
        command = Frame(GAMEMODE_SELECT);
    }
    EXPECT_EQ(command, QSAVE);
    // The script's answer is there for the next question.
    ASSERT_TRUE(platform::PostMessage(window, platform::kWmCommand, QUIT, 0));
    EXPECT_TRUE(events->Poll(GAMEMODE_MESSAGE));
    EXPECT_TRUE(platform::IsWindow(window));
}

TEST_F(Events, WhileAMoviePlaysSavingAndScreenModesAreRefused)
{
    // Sends the movie's sound to a sink that discards it.
    platform::MoviePlayer::SetAudioSinkName("fakesink");
    platform::TestMovie clip;
    clip.frames = 100;  // four seconds, far longer than the checks
    clip.withSound = false;
    std::string error;
    ASSERT_TRUE(platform::MakeDirectory(folder.Engine("data")));
    // Where no movie can be encoded, the test is skipped rather than failed.
    if (!platform::WriteTestMovie(clip, folder.Utf8("data/clip.ogv"), error)) {
        GTEST_SKIP() << "no test movie can be made here: " << error;
    }
    SetGameMode(GAMEMODE_MESSAGE);
    cDirectShow& movie = cDirectShow::Instance();
    ASSERT_TRUE(movie.Open(folder.Engine("data\\clip.ogv"), window));
    ASSERT_TRUE(movie.Run());  // the start re-greys the menus
    platform::MenuId bar = cMainMenu::Instance().GetHandle();
    struct Case {
        CommandId id;
        bool enabled;
    };
    // While the movie plays, saving, loading and the screen modes are greyed, and AUTO and HIDE
    // stay offered.
    const Case during[] = {{SAVE, false}, {LOAD, false}, {QSAVE, false}, {WINDOW, false},
                           {FULLSCREEN, false}, {AUTO, true}, {HIDE, true}};
    for (const Case& c : during) {
        platform::MenuItemState state;
        ASSERT_TRUE(platform::GetMenuItemState(bar, c.id, state));
        EXPECT_EQ(state.enabled, c.enabled) << int(c.id);
    }
    EXPECT_FALSE(IsCommandEnabled(SCREENMODE));
    EXPECT_FALSE(cMainWindow::Instance()->SetFullScreen(true));
    // Maximizing from the window's system menu must not switch to full screen either, nor change
    // the saved mode.
    platform::SendMessage(window, platform::kWmSysCommand, cMainWindow::kMaximizeCommand, 0);
    EXPECT_FALSE(platform::IsWindowFullScreen(window));
    EXPECT_FALSE(gOption.GetScreenMode());
    movie.Close();  // and the close offers them again
    platform::MenuItemState state;
    ASSERT_TRUE(platform::GetMenuItemState(bar, LOAD, state));
    EXPECT_TRUE(state.enabled);
    ASSERT_TRUE(platform::GetMenuItemState(bar, FULLSCREEN, state));
    EXPECT_TRUE(state.enabled);
}

TEST_F(Events, IdlePointerHidesOnlyWhenTheSettingAsksAndReturnsWithTheMouse)
{
    // A hand-driven clock, so the quiet time is exact to the millisecond.
    platform::ManualClock clock(1000);
    const InstalledClock installed(clock);
    struct Case {
        bool setting;
        bool enabled;
        uint32_t quiet;
        bool shown;
    };
    // The pointer hides only with the setting on, input enabled and more than kHideCursorMs of
    // quiet: one millisecond past hides it, and exactly kHideCursorMs keeps it shown.
    const Case cases[] = {
        {true, true, cEvents::kHideCursorMs + 1, false},
        {true, true, cEvents::kHideCursorMs, true},
        {false, true, 60000, true},
        {true, false, 60000, true},
    };
    for (const Case& c : cases) {
        gOption.HideCursor = c.setting ? 1 : 0;
        ASSERT_TRUE(platform::SendScriptMove(window, 20, 20));
        events->Poll(GAMEMODE_MESSAGE);  // the move restarts the quiet time and shows the pointer
        ASSERT_TRUE(platform::IsPointerShown());
        events->SetEnabled(c.enabled);
        clock.Advance(c.quiet);
        events->Poll(GAMEMODE_MESSAGE);
        EXPECT_EQ(platform::IsPointerShown(), c.shown) << "quiet " << c.quiet << " setting " << c.setting;
        events->SetEnabled(true);
    }
    // A move after the cases shows the pointer again.
    ASSERT_TRUE(platform::SendScriptMove(window, 21, 20));
    events->Poll(GAMEMODE_MESSAGE);
    EXPECT_TRUE(platform::IsPointerShown());
}
