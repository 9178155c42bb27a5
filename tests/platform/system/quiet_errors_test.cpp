#include "platform/system/quiet_errors.h"

#include "fresh_process_test.h"
#include "platform/media/movie_player.h"
#include "platform/media/sdl_start.h"
#include "platform/media/test_movie.h"
#include "socket_stand_in.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <dlfcn.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

// Standard error, the environment and the libraries' switches are the process's own: each case
// runs in a process of its own, started afresh. A child that hangs is ended by an alarm.
constexpr unsigned kChildSeconds = 60;

// A library that complains on standard error where it finds no device or no server, and what
// makes it complain: the settings of the environment that leave it none, and the call.
struct Library {
    const char* name;
    const char* soname;
    std::vector<std::string> settings;  // "NAME=value"
    bool ownSharedMemory;               // asked in a /dev/shm of its own
    void (*complain)(void* library);
};

void PrintTo(const Library& library, std::ostream* out)
{
    *out << library.name;
}

template <typename Function>
Function Find(void* library, const char* name)
{
    return reinterpret_cast<Function>(dlsym(library, name));
}

// A /dev/shm of this process's own, empty. JACK keeps the locks of its metadata there: one that a
// process killed while it held it left behind holds every later client of the machine for ever.
bool OwnSharedMemoryFolder()
{
    if (unshare(CLONE_NEWNS) != 0 && unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) {
        return false;
    }
    // Private first, so that the new mount stays in this process's namespace.
    return mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           mount("tmpfs", "/dev/shm", "tmpfs", 0, nullptr) == 0;
}

const std::vector<Library> kLibraries = {
    // A configuration without a default device, whatever the machine's sound card.
    {"Alsa", "libasound.so.2", {"ALSA_CONFIG_PATH=/dev/null"}, false,
     [](void* library) {
         void* device = nullptr;
         if (auto open = Find<int (*)(void**, const char*, int, int)>(library, "snd_pcm_open")) {
             open(&device, "default", 0, 0);
         }
     }},
    {"Jack", "libjack.so.0", {"JACK_DEFAULT_SERVER=vv-test-no-such-server"}, true,
     [](void* library) {
         constexpr int kNoStartServer = 1;
         int status = 0;
         auto open = Find<void* (*)(const char*, int, int*, ...)>(library, "jack_client_open");
         auto close = Find<int (*)(void*)>(library, "jack_client_close");
         if (void* client = open && close ? open("vv-test", kNoStartServer, &status) : nullptr) {
             close(client);
         }
     }},
    // What JACK's client library says as information, all it logs while the server it talks to is
    // verbose, goes to standard output through the function it keeps in jack_info_callback. No
    // JACK server runs here: the line is said through that function, as the library says it.
    {"JackInformation", "libjack.so.0", {}, false,
     [](void* library) {
         if (auto say = Find<void (**)(const char*)>(library, "jack_info_callback")) {
             (*say)("vv-test information");
         }
     }},
    // Its ALSA output alone, which finds no default device.
    {"OpenAL", "libopenal.so.1", {"ALSOFT_DRIVERS=alsa", "ALSA_CONFIG_PATH=/dev/null"}, false,
     [](void* library) {
         auto open = Find<void* (*)(const char*)>(library, "alcOpenDevice");
         auto close = Find<char (*)(void*)>(library, "alcCloseDevice");
         if (void* device = open && close ? open(nullptr) : nullptr) {
             close(device);
         }
     }},
    // Through SDL, which loads it itself.
    {"PipeWire", "libpipewire-0.3.so.0", {"PIPEWIRE_REMOTE=vv-test-no-such-remote"}, false,
     [](void*) {
         setenv("SDL_AUDIODRIVER", "pipewire", 1);
         SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
         if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
             SDL_QuitSubSystem(SDL_INIT_AUDIO);
         }
     }},
};

// Keeps what a child said for the test to look at, in the test's own process, and takes
// anything.
class Keeps : public ::testing::MatcherInterface<const std::string&> {
public:
    explicit Keeps(std::string& said) : kept(said) {}
    bool MatchAndExplain(const std::string& said, ::testing::MatchResultListener*) const override
    {
        kept = said;
        return true;
    }
    void DescribeTo(std::ostream* out) const override { *out << "anything"; }

private:
    std::string& kept;
};

// In the fresh process: leaves the library without a device or a server, sets the switches as the
// program does (at its start, then before it asks the sound libraries anything) when asked to,
// and makes the library complain. Nothing is said where it cannot have the /dev/shm it needs.
[[noreturn]] void Complain(const Library& library, bool switched)
{
    alarm(kChildSeconds);
    // While this process has no other thread.
    if (library.ownSharedMemory && !OwnSharedMemoryFolder()) {
        std::exit(0);
    }
    for (const std::string& setting : library.settings) {
        const size_t is = setting.find('=');
        setenv(setting.substr(0, is).c_str(), setting.c_str() + is + 1, 1);
    }
    setenv("PULSE_SERVER", "unix:/nonexistent/vv-test-no-such-server", 1);
    // What a library writes on standard output is looked at with what it writes on standard error;
    // what the test program wrote there before goes where it was going.
    std::fflush(stdout);
    dup2(STDERR_FILENO, STDOUT_FILENO);
    if (switched) {
        platform::QuietSoundLibrariesFromTheStart();
        platform::QuietSoundLibraries();
    }
    if (void* loaded = dlopen(library.soname, RTLD_NOW | RTLD_LOCAL)) {
        library.complain(loaded);
    }
    std::exit(0);
}

class SoundLibrarySwitch : public FreshProcessTest, public ::testing::WithParamInterface<Library> {};

// Each sound library that complains on standard error without its switch says nothing with it.
// A library that is not installed here, or that finds a device or a server all the same, says
// nothing either way, and shows nothing.
TEST_P(SoundLibrarySwitch, SilencesItsComplaints)
{
    const Library& library = GetParam();
    // Both run before the test looks at either: a fresh process runs the test up to its own.
    std::string unswitched;
    std::string switched;
    EXPECT_EXIT(Complain(library, false), ::testing::ExitedWithCode(0), ::testing::MakeMatcher(new Keeps(unswitched)));
    EXPECT_EXIT(Complain(library, true), ::testing::ExitedWithCode(0), ::testing::MakeMatcher(new Keeps(switched)));
    if (unswitched.empty()) {
        GTEST_SKIP() << library.name << " says nothing here without its switch, or cannot be asked here";
    }
    EXPECT_EQ(switched, "") << "without its switch:\n" << unswitched;
}

INSTANTIATE_TEST_SUITE_P(QuietErrors, SoundLibrarySwitch, ::testing::ValuesIn(kLibraries),
                         [](const ::testing::TestParamInfo<Library>& info) { return std::string(info.param.name); });

// A question to the sound libraries that a sound server holds, which takes the connection and
// never answers: the sound device's start, or the check of the movies' default sound output.
struct Question {
    const char* name;
    void (*ask)(const SocketStandIn& server);  // returns once the server holds the question
};

// A failure of the program, or something else written to standard error, while the question is
// held, and what standard error must then hold.
struct Fault {
    const char* name;
    void (*fail)();
    const char* said;  // a regular expression
};

struct HeldCase {
    Question question;
    Fault fault;
};

void PrintTo(const HeldCase& c, std::ostream* out)
{
    *out << c.question.name << c.fault.name;
}

// Until the server has taken the question's connection, within a generous bound.
void AwaitConnection(const SocketStandIn& server)
{
    for (int looks = 0; server.Connections() == 0 && looks < 3000; ++looks) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

const Question kQuestions[] = {
    {"SoundDevice",
     [](const SocketStandIn& server) {
         setenv("SDL_AUDIODRIVER", "pulseaudio", 1);
         // Never destroyed: the start is held for the rest of the process.
         auto* start = new platform::SdlStart;
         start->Begin(SDL_INIT_AUDIO);
         AwaitConnection(server);
     }},
    {"MovieOutput",
     [](const SocketStandIn&) {
         TempFolder folder(std::filesystem::temp_directory_path().string());
         std::string error;
         if (platform::WriteTestMovie(platform::TestMovie{}, folder.Utf8("red.ogv"), error)) {
             // Back once the output's bound has passed, the question left to its thread.
             platform::MoviePlayer().Open(folder.Engine("red.ogv"), 32, 24, [] { return true; });
         }
     }},
};

const Fault kFaults[] = {
    {"ThrowOutOfAThread",
     [] {
         std::thread([] { throw std::runtime_error("a fault"); }).join();
     },
     "terminate called after throwing an instance of 'std::runtime_error'"},
    // The C library's message, or the address sanitizer's report in a build with it.
    {"FreeTwice",
     [] {
         void* volatile block = std::malloc(16);
         std::free(block);
         std::free(block);
     },
     "double.free"},
    {"ProgramStartedSays",
     [] {
         (void)!std::system("echo 'said by a program this one started' >&2");
         std::exit(0);
     },
     "said by a program this one started"},
};

std::vector<HeldCase> HeldCases()
{
    std::vector<HeldCase> cases;
    for (const Question& question : kQuestions) {
        for (const Fault& fault : kFaults) {
            cases.push_back({question, fault});
        }
    }
    return cases;
}

class WhileASoundQuestionIsHeld : public FreshProcessTest, public ::testing::WithParamInterface<HeldCase> {
protected:
    void SetUp() override
    {
        FreshProcessTest::SetUp();
        if (!platform::HasMediaElement("pulsesink")) {
            GTEST_SKIP() << "no sound output for a sound server is installed";
        }
    }
};

// Standard error stays the program's own while a question to the sound libraries is held, and
// after it is given up: what the C++ runtime, the C library or a sanitizer says as the program
// fails, and what a program it starts says, reach it.
TEST_P(WhileASoundQuestionIsHeld, StandardErrorSaysAFailure)
{
    const HeldCase& c = GetParam();
    EXPECT_EXIT(
        {
            alarm(kChildSeconds);
            platform::QuietSoundLibrariesFromTheStart();
            // Never destroyed: it holds the question for the rest of the process.
            auto* server = new SocketStandIn(SocketStandIn::Answers::kNothing,
                                             std::filesystem::temp_directory_path().string() + "/vv-test-pulse-" +
                                                 std::to_string(getpid()));
            setenv("PULSE_SERVER", ("unix:" + server->Path()).c_str(), 1);
            c.question.ask(*server);
            // Taken: the socket's file goes now, as the fault leaves no chance later.
            std::filesystem::remove(server->Path());
            c.fault.fail();
            std::exit(0);
        },
        [](int) { return true; }, c.fault.said);
}

INSTANTIATE_TEST_SUITE_P(QuietErrors, WhileASoundQuestionIsHeld, ::testing::ValuesIn(HeldCases()),
                         [](const ::testing::TestParamInfo<HeldCase>& info) {
                             return std::string(info.param.question.name) + info.param.fault.name;
                         });

}  // namespace
