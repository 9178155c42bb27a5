#include "platform/system/single_instance.h"
#include "platform/system/program_end.h"
#include "platform/windows/app.h"
#include "platform/windows/window_host.h"

#include "environment_variable.h"
#include "shift_jis_names.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <QWidget>

#include <csignal>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace platform;

LResult PlainProc(WindowId window, uint32_t message, WParam wparam, LParam lparam)
{
    return DefWindowProc(window, message, wparam, lparam);
}

double MonotonicSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

mode_t ModeOf(const std::string& path)
{
    struct stat info {};
    lstat(path.c_str(), &info);
    return info.st_mode & 0777;
}

TEST(SingleInstance, NameIsTheProductIdInHexOrAHashOfALongOne)
{
    const std::string folder = "/run/user/1000";
    EXPECT_EQ(InstanceName("ZEMBRAK", folder), "VeskVosk-5a454d4252414b");
    EXPECT_EQ(InstanceName(std::string("\x82\xa0", 2), folder), "VeskVosk-82a0");
    // The socket's whole path, its terminating zero included, must fit the system's 108 bytes:
    // here 24 bytes and two for each byte of the id.
    std::string hex41;
    for (int i = 0; i < 41; ++i) {
        hex41 += "61";
    }
    const std::string fits(41, 'a');
    EXPECT_EQ(InstanceName(fits, folder), "VeskVosk-" + hex41);
    const std::string hashed = InstanceName(fits + "a", folder);
    EXPECT_EQ(hashed.size(), std::string("VeskVosk-#").size() + 16);
    EXPECT_EQ(hashed.rfind("VeskVosk-#", 0), 0u);
    EXPECT_EQ(hashed, InstanceName(fits + "a", folder));
    EXPECT_NE(hashed, InstanceName(fits + "b", folder));
}

// Two claims in one process stand for two copies: the lock is per open file.
void ExpectSecondCopyRefusedAndFirstBroughtForward(const std::string& id)
{
    SCOPED_TRACE(id);
    static const bool registered = [] {
        WindowClass windowClass;
        windowClass.name = "SingleInstanceTest";
        windowClass.proc = &PlainProc;
        return RegisterWindowClass(windowClass);
    }();
    ASSERT_TRUE(registered);
    ASSERT_EQ(ClaimInstance(id), Claim::Held);
    CreateParams params;
    params.className = "SingleInstanceTest";
    params.style = kWsVisible | kWsCaption;
    params.width = 100;
    params.height = 100;
    WindowId window = CreateWindow(params);
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(ListenForInstances(id, window));
    const std::string folder = GetInstanceFolder();
    const std::string socket = folder + "/" + InstanceName(id, folder);
    EXPECT_TRUE(std::filesystem::is_socket(socket)) << "the socket is not where the lock is";
    QWidget* widget = GetWindowWidget(window);
    widget->hide();

    EXPECT_EQ(ClaimInstance(id), Claim::Running);
    // The request arrives through the event loop; a bounded number of rounds, no clock.
    for (int round = 0; round < 1000 && !widget->isVisible(); ++round) {
        ProcessWindowEvents(false);
        usleep(1000);
    }
    EXPECT_TRUE(widget->isVisible());
    StopListening(id);
    DestroyWindow(window);
    EXPECT_FALSE(std::filesystem::exists(socket)) << "the socket stays";
    unlink((socket + ".lock").c_str());
}

}  // namespace

// A copy that ends says so, first while it writes the player's files, then once they are written,
// and lets the lock go once it writes nothing more: a later copy started meanwhile waits for it
// instead of asking it to come forward, and then holds the lock. Two claims in one process stand
// for two copies.
TEST(SingleInstance, LaterCopyWaitsForAnEndingOneAndTakesOver)
{
    const std::string id = "vvtest-ending-" + std::to_string(getpid());
    ASSERT_EQ(ClaimInstance(id), Claim::Held);
    NoteInstanceEnding(InstanceEnd::Writing);
    std::thread ending([] {
        usleep(300000);
        NoteInstanceEnding(InstanceEnd::Written);
        usleep(300000);
        ReleaseInstance();
    });
    EXPECT_EQ(ClaimInstance(id), Claim::Held);
    ending.join();
    const std::string folder = GetInstanceFolder();
    unlink((folder + "/" + InstanceName(id, folder) + ".lock").c_str());
}

// An end that has written the player's files is over within its bound, so a later copy waits for
// it no longer than that bound and a margin once it sees them written, not for the whole wait a
// slow disk is given for the files: a copy held past its bound (stopped here, as a process the
// system cannot end would be) does not keep the player waiting for the later one that long. The
// ending copy is a process of its own, which stops once its end has begun and written its files.
TEST(SingleInstance, LaterCopyWaitsForAnEndPastItsFilesNoLongerThanItsBound)
{
    const std::string id = "vvtest-written-" + std::to_string(getpid());
    const pid_t ending = fork();
    ASSERT_GE(ending, 0);
    if (ending == 0) {
        // A group of its own, tied to the test's: the system hangs up a stopped process whose
        // group loses its last tie outside, which the test's own group may do meanwhile.
        setpgid(0, 0);
        if (ClaimInstance(id) != Claim::Held) {
            _exit(1);
        }
        BeginEnd(EXIT_SUCCESS);
        raise(SIGSTOP);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(ending, &status, WUNTRACED), ending);
    ASSERT_TRUE(WIFSTOPPED(status)) << "the ending copy did not hold the lock";
    const double start = MonotonicSeconds();
    EXPECT_EQ(ClaimInstance(id), Claim::StillEnding);
    const double waited = MonotonicSeconds() - start;
    kill(ending, SIGKILL);
    waitpid(ending, nullptr, 0);
    EXPECT_GE(waited, kEndBoundSeconds + kEndMarginSeconds);
    EXPECT_LT(waited, kEndFilesWaitSeconds);
    const std::string folder = GetInstanceFolder();
    unlink((folder + "/" + InstanceName(id, folder) + ".lock").c_str());
}

// A long product id works as a short one does.
TEST(SingleInstance, SecondCopyIsRefusedAndBringsTheFirstForward)
{
    for (const std::string& id : {"vvtest-" + std::to_string(getpid()),
                                  "vvtest-long-" + std::string(150, 'x') + std::to_string(getpid())}) {
        ExpectSecondCopyRefusedAndFirstBroughtForward(id);
    }
}

// The runtime folder of a user whose folders are named in Shift-JIS bytes, not UTF-8, whatever
// their trail bytes: the socket goes into it, as the lock does.
TEST(SingleInstance, RuntimeFolderNamedInShiftJisBytesServesAsAnyOther)
{
    TempFolder temporary;
    for (const ShiftJisName& name : kShiftJisNames) {
        SCOPED_TRACE(name.label);
        const std::string runtimeFolder = temporary.Utf8(name.bytes);
        ASSERT_EQ(mkdir(runtimeFolder.c_str(), 0700), 0);
        const EnvironmentVariable runtime("XDG_RUNTIME_DIR", runtimeFolder.c_str());
        ExpectSecondCopyRefusedAndFirstBroughtForward("vvtest-sjis-" + std::to_string(getpid()));
    }
}

// Without a runtime folder the lock goes into a folder of the user's own in the temporary folder,
// never straight into it, where any user could take the name first.
TEST(SingleInstance, WithoutARuntimeFolderTheLockLivesInAPrivateFolder)
{
    namespace fs = std::filesystem;
    TempFolder temporary;
    const EnvironmentVariable runtime("XDG_RUNTIME_DIR", nullptr);
    const EnvironmentVariable tmpdir("TMPDIR", temporary.Utf8().c_str());
    const std::string own = temporary.Utf8("VeskVosk-" + std::to_string(getuid()));
    const std::string id = "vvtest-private-" + std::to_string(getpid());

    EXPECT_EQ(GetInstanceFolder(), own);
    EXPECT_EQ(ModeOf(own), 0700u);
    EXPECT_EQ(ClaimInstance(id), Claim::Held);
    EXPECT_TRUE(fs::exists(own + "/" + InstanceName(id, own) + ".lock"));
    EXPECT_FALSE(fs::exists(temporary.Utf8(InstanceName(id, temporary.Utf8()) + ".lock")));
}

// A folder of that name that another user could have made or can reach is not used: this copy
// runs unguarded rather than trust it.
TEST(SingleInstance, PrivateFolderThatIsNotPrivateIsRefused)
{
    namespace fs = std::filesystem;
    const EnvironmentVariable runtime("XDG_RUNTIME_DIR", nullptr);
    const std::string name = "VeskVosk-" + std::to_string(getuid());
    const std::string id = "vvtest-refused-" + std::to_string(getpid());
    struct Case {
        const char* what;
        void (*make)(const TempFolder& temporary, const std::string& name);
    };
    const Case cases[] = {
        {"a link", [](const TempFolder& t, const std::string& n) {
             fs::create_directory(t.Utf8("elsewhere"));
             fs::create_directory_symlink(t.Utf8("elsewhere"), t.Utf8(n));
         }},
        {"open to others", [](const TempFolder& t, const std::string& n) {
             fs::create_directory(t.Utf8(n));
             chmod(t.Utf8(n).c_str(), 0755);
         }},
        {"a file", [](const TempFolder& t, const std::string& n) { t.WriteUtf8(n, "x"); }},
        {"someone else's", [](const TempFolder& t, const std::string& n) {
             fs::create_directory(t.Utf8(n));
             chmod(t.Utf8(n).c_str(), 0700);
             // Only the superuser can give a folder away; for anyone else it stays theirs.
             if (chown(t.Utf8(n).c_str(), getuid() + 1, getgid()) != 0) {
                 fs::remove(t.Utf8(n));
                 fs::create_directory_symlink("/", t.Utf8(n));
             }
         }},
    };
    for (const Case& c : cases) {
        TempFolder temporary;
        const EnvironmentVariable tmpdir("TMPDIR", temporary.Utf8().c_str());
        c.make(temporary, name);
        EXPECT_EQ(GetInstanceFolder(), "") << c.what;
        EXPECT_EQ(ClaimInstance(id), Claim::Held) << c.what;
        EXPECT_FALSE(fs::exists(temporary.Utf8("elsewhere/" + InstanceName(id, temporary.Utf8("elsewhere")) + ".lock"))) << c.what;
        EXPECT_FALSE(ListenForInstances(id, 0)) << c.what;
    }
}
