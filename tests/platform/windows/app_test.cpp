#include "platform/windows/app.h"

#include "environment_variable.h"
#include "fresh_process_test.h"
#include "platform/dialogs/message_box.h"
#include "platform/system/program_end.h"
#include "platform/windows/window_host.h"
#include "sanitizer.h"
#include "wayland_display.h"
#include "xvfb_display.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QTimer>
#include <QWidget>
#include <QtGlobal>

#include <csignal>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Standard error and Qt's message handler are the process's own: the case runs in a process of
// its own, started afresh.
class Application : public FreshProcessTest {};

void SayWritten()
{
    std::fputs("written\n", stderr);
}

// Longer than any case lasts: a process still alive then ends with kSurvived, which no case
// expects.
constexpr int kHoldSeconds = 60;
constexpr int kSurvived = 7;

struct LostDisplay {
    const char* name;
    bool wayland;       // a Wayland compositor's connection; else an X server's
    const char* rules;  // QT_LOGGING_RULES
    // Whether Qt's own loop asks for the events, as in a message box, rather than the program's.
    bool qtLoop;
    std::string said;   // matches what standard error holds
};

void PrintTo(const LostDisplay& lost, std::ostream* out)
{
    *out << lost.name;
}

// "NAME=value" entries of the environment are set, "NAME" alone unset; for good, in a process of
// the test's own.
void PutOn(const std::vector<std::string>& settings)
{
    for (const std::string& setting : settings) {
        const size_t equals = setting.find('=');
        if (equals == std::string::npos) {
            unsetenv(setting.c_str());
        } else {
            setenv(setting.substr(0, equals).c_str(), setting.substr(equals + 1).c_str(), 1);
        }
    }
}

// Starts the application on a display server of its own, which then goes; the program, or Qt's
// own loop, asks for events until the process ends.
[[noreturn]] void LoseTheDisplay(const LostDisplay& lost)
{
    std::optional<XvfbDisplay> x;
    std::optional<WaylandDisplay> compositor;
    std::vector<std::string> settings;
    if (lost.wayland) {
        compositor.emplace();
        settings = compositor->ProgramSettings();
    } else {
        x.emplace();
        settings = {"QT_QPA_PLATFORM=xcb", "DISPLAY=" + x->Name()};
    }
    if (!(lost.wayland ? compositor->Problem() : x->Problem()).empty()) {
        _exit(kSurvived);
    }
    PutOn(settings);
    const EnvironmentVariable rules("QT_LOGGING_RULES", lost.rules);
    platform::EnsureApplication();
    platform::SetEndWriter(SayWritten);
    if (lost.wayland) {
        compositor->Kill();
    } else {
        x->End(SIGKILL);
    }
    for (int round = 0; round < kHoldSeconds * 1000; ++round) {
        if (lost.qtLoop) {
            QCoreApplication::processEvents();
        } else {
            platform::ProcessWindowEvents(false);
        }
        usleep(1000);
    }
    _exit(kSurvived);
}

class LostDisplayEnd : public FreshProcessTest, public testing::WithParamInterface<LostDisplay> {};

// The X server or the Wayland compositor goes while the application runs on it, and Qt's platform
// ends the process on the main thread as it notices, through exit(1) on X and _exit(1) on
// Wayland: the end begins first, while the program still stands, and writes what a quit writes,
// whatever Qt says and whether or not the logging rules let it be shown, and whether the program
// or Qt's own loop asks for the events.
TEST_P(LostDisplayEnd, BeginsBeforeTheWindowSystemEndsTheProcess)
{
    const LostDisplay& lost = GetParam();
    if (XvfbDisplay::FindProgram(lost.wayland ? "weston" : "Xvfb").empty()) {
        GTEST_SKIP() << (lost.wayland ? "weston" : "Xvfb") << " is not installed";
    }
    // An exit() from the window system's library leaves the program's objects undestroyed: their
    // memory is no leak under the sanitizers. Read by the fresh process as it starts.
    const char* options = std::getenv("ASAN_OPTIONS");
    const EnvironmentVariable leaks("ASAN_OPTIONS",
                                    kSanitized ? (std::string(options ? options : "") + ":detect_leaks=0").c_str()
                                               : options);
    EXPECT_EXIT(LoseTheDisplay(lost), testing::ExitedWithCode(1), lost.said);
}

// What the platform says, before or after the end writes.
std::string Said(const std::string& words)
{
    return "written\n(.*\n)?" + words + "|" + words + ".*\nwritten\n";
}

INSTANTIATE_TEST_SUITE_P(
    Platform, LostDisplayEnd,
    testing::Values(
        LostDisplay{"X", false, nullptr, false, Said("The X11 connection broke")},
        LostDisplay{"XHiddenByTheRules", false, "*.warning=false", false, "^written\n$"},
        LostDisplay{"XInQtsLoop", false, nullptr, true, Said("The X11 connection broke")},
        LostDisplay{"XHiddenByTheRulesInQtsLoop", false, "*.warning=false", true, "^written\n$"},
        LostDisplay{"Wayland", true, nullptr, false, Said("The Wayland connection broke")},
        LostDisplay{"WaylandHiddenByTheRules", true, "*.warning=false", false, "^written\n$"},
        LostDisplay{"WaylandInQtsLoop", true, nullptr, true, Said("The Wayland connection broke")},
        LostDisplay{"WaylandHiddenByTheRulesInQtsLoop", true, "*.warning=false", true, "^written\n$"}),
    [](const testing::TestParamInfo<LostDisplay>& info) { return std::string(info.param.name); });

platform::LResult PlainProc(platform::WindowId window, uint32_t message, platform::WParam wparam,
                            platform::LParam lparam)
{
    return platform::DefWindowProc(window, message, wparam, lparam);
}

// A short program on the compositor: a window, a question closed a hundredth of a second after it
// shows, and the application's end right after, when Qt's threads of a program started among
// others may only just be having the processor for the first time.
[[noreturn]] void ShowAndEnd()
{
    platform::EnsureApplication();
    platform::WindowClass windowClass;
    windowClass.name = "Shown";
    windowClass.proc = PlainProc;
    platform::RegisterWindowClass(windowClass);
    platform::CreateParams params;
    params.className = "Shown";
    params.style = platform::kWsVisible | platform::kWsCaption;
    params.width = 200;
    params.height = 100;
    const platform::WindowId window = platform::CreateWindow(params);
    QTimer::singleShot(10, [] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            box->close();
        }
    });
    platform::MessageBox(window, "?", "Vesk! Vosk!", platform::kMbOk);
    platform::DestroyWindow(window);
    platform::ShutdownApplication();
    _exit(0);
}

// Runs kPrograms short programs on one headless compositor, kTogether at a time; says on
// standard error how many did not end within their bound, and ends with 0 when all did. How many
// ended otherwise is said too, and counts for nothing here: Qt's Wayland platform of this version
// lets two threads destroy a window's frame callback at once, which now and then aborts a program
// that destroys a window as the compositor answers one (1 program in several hundred under the
// sanitizers).
int EndManyOnWayland()
{
    constexpr int kPrograms = 48;
    constexpr int kTogether = 8;
    constexpr int kBoundSeconds = 20;
    WaylandDisplay compositor;
    if (!compositor.Problem().empty()) {
        std::fprintf(stderr, "%s\n", compositor.Problem().c_str());
        return 2;
    }
    PutOn(compositor.ProgramSettings());
    int held = 0;
    int endedOtherwise = 0;
    for (int started = 0; started < kPrograms; started += kTogether) {
        std::vector<pid_t> programs;
        for (int n = 0; n < kTogether; ++n) {
            const pid_t program = fork();
            if (program == 0) {
                ShowAndEnd();
            }
            if (program > 0) {
                programs.push_back(program);
            }
        }
        const time_t deadline = time(nullptr) + kBoundSeconds;
        for (const pid_t program : programs) {
            int status = 0;
            pid_t ended = 0;
            while ((ended = waitpid(program, &status, WNOHANG)) == 0 && time(nullptr) < deadline) {
                usleep(10000);
            }
            if (ended == 0) {
                kill(program, SIGKILL);
                waitpid(program, &status, 0);
                ++held;
            } else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
                ++endedOtherwise;
            }
        }
    }
    std::fprintf(stderr, "%d of %d held in their end, %d ended otherwise\n", held, kPrograms, endedOtherwise);
    return held == 0 ? 0 : 1;
}

// Qt's Wayland platform reads the compositor's events on two threads of its own, which the
// application's end stops. Many short programs end on one compositor, several at once as a loaded
// machine runs them: each ends within seconds, none waits for ever for one of those threads.
TEST_F(Application, EndsOnAWaylandCompositorEveryTime)
{
    if (XvfbDisplay::FindProgram("weston").empty()) {
        GTEST_SKIP() << "weston is not installed";
    }
    EXPECT_EXIT(std::exit(EndManyOnWayland()), testing::ExitedWithCode(0), "");
}

}  // namespace
