// The update program run as a child process on the off-screen platform, driven by input scripts.
#include "platform/text/codepage.h"

#include "shift_jis_names.h"
#include "updater_fixtures.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

// Points of the window's client area: inside the update and the cancel button.
constexpr const char* kUpdateClick = "click 350 337";
constexpr const char* kCancelClick = "click 445 337";
constexpr const char* kReportId = "65535";

// A folder with an update beside a game: "update" holds the link "fixpak" to the built program
// and the new files; installed games are put where each test looks for them.
class Fixpak : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(root.Utf8("programs"));
        fs::create_directories(root.Utf8("xdg/applications"));
        fs::create_directories(root.Utf8("update"));
        fs::create_symlink(FIXPAK_PATH, root.Utf8("update/fixpak"));
    }

    // Starts the program with the script, its standard error going to a file; a run's files
    // are named with its prefix. -1 when it cannot be started.
    pid_t Start(const std::string& script, const std::string& run = {},
                const std::map<std::string, std::string>& extra = {})
    {
        root.WriteUtf8(run + "script.txt", script);
        // The machine's own desktop entries and programs folder stay out of every run.
        std::map<std::string, std::string> variables = {
            {"QT_QPA_PLATFORM", "offscreen"},
            {"VV_INPUT_SCRIPT", root.Utf8(run + "script.txt")},
            {"VV_TEST_PROGRAM_FILES", root.Utf8("programs")},
            {"XDG_DATA_HOME", root.Utf8("xdg")},
            {"XDG_DATA_DIRS", root.Utf8("no-such-folder")},
        };
        for (const auto& [name, value] : extra) {
            variables[name] = value;
        }
        std::vector<std::string> texts;
        for (char** entry = environ; *entry; ++entry) {
            std::string text = *entry;
            if (!variables.count(text.substr(0, text.find('=')))) {
                texts.push_back(text);
            }
        }
        for (const auto& [name, value] : variables) {
            texts.push_back(name + "=" + value);
        }
        std::vector<char*> envp;
        for (std::string& text : texts) {
            envp.push_back(text.data());
        }
        envp.push_back(nullptr);
        std::string program = root.Utf8("update/fixpak");
        char* argv[] = {program.data(), nullptr};
        const std::string folder = root.Utf8();
        const std::string errors = root.Utf8(run + "stderr.txt");

        pid_t child = fork();
        if (child == 0) {
            int said = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (said >= 0 && dup2(said, STDERR_FILENO) >= 0 && chdir(folder.c_str()) == 0) {
                execve(argv[0], argv, envp.data());
            }
            _exit(127);
        }
        return child < 0 ? -1 : child;
    }

    // The exit status of a started run, or -1 when it did not end in time.
    static int Wait(pid_t child)
    {
        if (child < 0) {
            return -1;
        }
        // A program waiting for input that never comes is stopped after a generous minute.
        constexpr int kPolls = 3000;
        constexpr useconds_t kPollInterval = 20000;
        int status = 0;
        int polls = 0;
        while (waitpid(child, &status, WNOHANG) == 0) {
            if (++polls > kPolls) {
                kill(child, SIGKILL);
                waitpid(child, &status, 0);
                return -1;
            }
            usleep(kPollInterval);
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    int Run(const std::string& script, const std::map<std::string, std::string>& extra = {})
    {
        return Wait(Start(script, {}, extra));
    }

    // What a run said on standard error.
    std::string Said(const std::string& run = {}) const { return root.ReadUtf8(run + "stderr.txt"); }

    // The report line that names the installed program.
    std::string TargetLine() const
    {
        std::string report = root.ReadUtf8("report.txt");
        size_t start = report.find("\tTarget : ");
        if (start == std::string::npos) {
            return {};
        }
        return report.substr(start, report.find("\r\n", start) - start);
    }

    std::string ReportScript(const std::string& before = {}) const
    {
        return before + "100 text " + kReportId + " " + root.Utf8("report.txt") + "\n200 " + kCancelClick + "\n";
    }

    // Logs the message boxes, answers the next one and presses "更新".
    std::string UpdateScript() const
    {
        return "boxes " + root.Utf8("boxes.txt") + "\nanswer ok\n100 " + kUpdateClick + "\n";
    }

    // The message boxes the run showed, converted to the program's own bytes.
    std::string Boxes() const
    {
        std::string boxes;
        platform::Utf8ToCp932(root.ReadUtf8("boxes.txt"), boxes);
        return boxes;
    }

    void WriteDesktopEntry(const std::string& name, const std::string& folder)
    {
        root.WriteUtf8("xdg/applications/" + name,
                       "[Desktop Entry]\nType=Application\nName=" + name + "\nExec=/bin/true\nPath=" + folder + "\n");
    }

    TempFolder root;
};

TEST_F(Fixpak, FindsTheGameInTheDefaultPlace)
{
    UpdateFixture game(root, "programs/Ostrine/Vesk! Vosk!", "update", false);
    ASSERT_EQ(Run(ReportScript()), 0);
    EXPECT_EQ(TargetLine(), "\tTarget : " + game.InstalledProgram());
    EXPECT_TRUE(IsProgram(game.Read(game.InstalledProgram()), "1.00", "old program"));
}

TEST_F(Fixpak, FindsTheFirstInstallerFolderHoldingTheGame)
{
    UpdateFixture first(root, "first", "update", false);
    UpdateFixture second(root, "second", "update", false);
    fs::create_directories(root.Utf8("empty"));
    WriteDesktopEntry("a.desktop", root.Utf8("empty"));
    WriteDesktopEntry("b.desktop", root.Utf8("second"));
    WriteDesktopEntry("c.desktop", root.Utf8("first"));
    ASSERT_EQ(Run(ReportScript()), 0);
    EXPECT_EQ(TargetLine(), "\tTarget : " + second.InstalledProgram());
}

TEST_F(Fixpak, DefaultPlaceWinsOverInstallerFolders)
{
    UpdateFixture usual(root, "programs/Ostrine/Vesk! Vosk!", "update", false);
    UpdateFixture other(root, "other", "update", false);
    WriteDesktopEntry("a.desktop", root.Utf8("other"));
    ASSERT_EQ(Run(ReportScript()), 0);
    EXPECT_EQ(TargetLine(), "\tTarget : " + usual.InstalledProgram());
}

TEST_F(Fixpak, FindsTheGameThroughTheFolderDialog)
{
    UpdateFixture game(root, "somewhere/game", "update", false);
    ASSERT_EQ(Run(ReportScript("folder " + root.Utf8("somewhere/game") + "\n")), 0);
    EXPECT_EQ(TargetLine(), "\tTarget : " + game.InstalledProgram());
}

// A game installed in a folder named in Shift-JIS bytes, not UTF-8, whatever their trail bytes,
// found by the script given: the report names the installed program as it reads, which are its
// own bytes, and "更新" replaces its files there.
class FixpakShiftJisFolder : public Fixpak, public testing::WithParamInterface<ShiftJisName> {
protected:
    void UpdateFoundBy(const std::string& finding, const std::string& install = Install())
    {
        UpdateFixture game(root, install, "update", true);
        const std::string report = "50 text " + std::string(kReportId) + " " + root.Utf8("report.txt") + "\n";
        ASSERT_EQ(Run(finding + report + UpdateScript()), 0);
        EXPECT_EQ(TargetLine(), "\tTarget : " + game.InstalledProgram());
        EXPECT_EQ(Boxes(), "Vesk! Vosk!\t更新しました\n");
        EXPECT_TRUE(IsProgram(game.Read(game.InstalledProgram()), "1.01", "new program"));
        EXPECT_EQ(game.Read(game.InstalledData()), "new data");
        EXPECT_EQ(SortedNames(root.Utf8(game.install)), (std::vector<std::string>{"VeskVosk", "data"}));
    }

    static std::string Install() { return std::string("somewhere/") + GetParam().bytes; }
};

TEST_P(FixpakShiftJisFolder, IsFoundThroughItsDesktopEntryAndUpdated)
{
    WriteDesktopEntry("a.desktop", root.Utf8(Install()));
    UpdateFoundBy("");
}

// The entry written as the desktop entry format escapes its values: each backslash byte, the
// second byte of ソ or 表 among them, as "\\", and a space as "\s". A dialog's cancel stands
// ready for a run that would not find it.
TEST_P(FixpakShiftJisFolder, IsFoundThroughItsEscapedDesktopEntryAndUpdated)
{
    const std::string install = std::string("some where/") + GetParam().bytes;
    std::string escaped;
    for (char c : root.Utf8(install)) {
        escaped += c == '\\' ? "\\\\" : c == ' ' ? "\\s" : std::string(1, c);
    }
    WriteDesktopEntry("a.desktop", escaped);
    UpdateFoundBy("folder cancel\n", install);
}

TEST_P(FixpakShiftJisFolder, IsChosenInTheFolderDialogAndUpdated)
{
    UpdateFoundBy("folder " + root.Utf8(Install()) + "\n");
}

INSTANTIATE_TEST_SUITE_P(Names, FixpakShiftJisFolder, testing::ValuesIn(kShiftJisNames), ShiftJisLabel());

TEST_F(Fixpak, ReportShowsVersionsAndWhetherTheDataFileIsThere)
{
    UpdateFixture game(root, "programs/Ostrine/Vesk! Vosk!", "update", true);
    ASSERT_EQ(Run(ReportScript()), 0);
    std::string report = root.ReadUtf8("report.txt");
    EXPECT_NE(report.find("\r\n\tSource : " + game.NewProgram() + "\r\n\tVersion: 1.00 → 1.01\r\n"), std::string::npos)
        << report;
    EXPECT_NE(report.find("\tversion 1.01: 更新済\r\n"), std::string::npos) << report;
}

TEST_F(Fixpak, ReportStaysEmptyForAProgramWithoutVersion)
{
    UpdateFixture game(root, "programs/Ostrine/Vesk! Vosk!", "update", false);
    WriteWithMode(root, "update/data/VeskVosk", ProgramBytes(nullptr, "new program"), 0644);
    ASSERT_EQ(Run(ReportScript()), 0);
    EXPECT_EQ(root.ReadUtf8("report.txt"), "");
}

TEST_F(Fixpak, FolderWithoutTheGameCannotBeChosenAndTheWindowCloses)
{
    fs::create_directories(root.Utf8("nothing here"));
    // No click: the window must close by itself.
    ASSERT_EQ(Run("folder " + root.Utf8("nothing here") + "\n"), 0);
}

TEST_F(Fixpak, CancelledDialogClosesTheWindowAndNoButtonActs)
{
    UpdateFixture game(root, "hidden", "update", true);
    std::string script = "folder cancel\nboxes " + root.Utf8("boxes.txt") + "\nanswer ok\n0 " + kUpdateClick + "\n";
    ASSERT_EQ(Run(script), 0);
    EXPECT_FALSE(fs::exists(root.Utf8("boxes.txt")));
    EXPECT_TRUE(IsProgram(root.ReadUtf8("hidden/VeskVosk"), "1.00", "old program"));
    EXPECT_EQ(root.ReadUtf8("hidden/data/fixpak.dat"), "old data");
}

TEST_F(Fixpak, UpdateReplacesBothFilesAndSaysSo)
{
    UpdateFixture game(root, "programs/Ostrine/Vesk! Vosk!", "update", true);
    ASSERT_EQ(Run(UpdateScript()), 0);
    EXPECT_EQ(Boxes(), "Vesk! Vosk!\t更新しました\n");
    EXPECT_TRUE(IsProgram(game.Read(game.InstalledProgram()), "1.01", "new program"));
    EXPECT_EQ(game.Read(game.InstalledData()), "new data");
    EXPECT_EQ(ModeOf(game.InstalledProgram()), 0755u);
    EXPECT_EQ(ModeOf(game.InstalledData()), 0444u);
    EXPECT_EQ(CountEntries(root.Utf8(game.install + "/data")), 1);
}

TEST_F(Fixpak, FailedUpdateLeavesTheOldFilesWholeAndSaysSo)
{
    UpdateFixture game(root, "programs/Ostrine/Vesk! Vosk!", "update", true);
    fs::remove(game.NewData());
    ASSERT_EQ(Run(UpdateScript()), 0);
    EXPECT_EQ(Boxes(), "Vesk! Vosk!\t更新できませんでした\n");
    EXPECT_TRUE(IsProgram(game.Read(game.InstalledProgram()), "1.00", "old program"));
    EXPECT_EQ(game.Read(game.InstalledData()), "old data");
    EXPECT_EQ(ModeOf(game.InstalledProgram()), 0755u);
}

// A new program that could not start is never put over the installed game: "更新" refuses, says
// so, and says why on standard error.
struct BadProgram {
    const char* name;
    std::string (*bytes)();
    const char* why;
};

void PrintTo(const BadProgram& bad, std::ostream* out)
{
    *out << bad.name;
}

const BadProgram kBadPrograms[] = {
    {"RandomBytes",
     [] {
         std::mt19937 random(53);
         std::string bytes(2 << 20, '\0');
         for (char& c : bytes) {
             c = static_cast<char>(random());
         }
         return bytes;
     },
     "its version block cannot be read"},
    // Its version block survives, so the report shows both versions.
    {"CutShortAfterItsVersionBlock", CutShortProgram, "it is cut short"},
    {"WholeWithoutVersionBlock", [] { return ProgramBytes(nullptr, "new program"); },
     "its version block cannot be read"},
};

class FixpakBadProgram : public Fixpak, public ::testing::WithParamInterface<BadProgram> {};

TEST_P(FixpakBadProgram, IsRefusedAndTheInstalledGameStaysAsItWas)
{
    UpdateFixture game(root, "programs/Ostrine/Vesk! Vosk!", "update", true);
    WriteWithMode(root, "update/data/VeskVosk", GetParam().bytes(), 0644);
    ASSERT_EQ(Run(UpdateScript()), 0);
    EXPECT_EQ(Boxes(), "Vesk! Vosk!\t更新できませんでした\n");
    EXPECT_TRUE(IsProgram(game.Read(game.InstalledProgram()), "1.00", "old program"));
    EXPECT_EQ(game.Read(game.InstalledData()), "old data");
    EXPECT_EQ(ModeOf(game.InstalledProgram()), 0755u);
    EXPECT_EQ(SortedNames(root.Utf8(game.install)), (std::vector<std::string>{"VeskVosk", "data"}));
    EXPECT_EQ(SortedNames(root.Utf8(game.install + "/data")), std::vector<std::string>{"fixpak.dat"});
    const std::string said = Said();
    EXPECT_NE(said.find("the new program " + game.NewProgram() + " is not put in place"), std::string::npos) << said;
    EXPECT_NE(said.find(GetParam().why), std::string::npos) << said;
}

INSTANTIATE_TEST_SUITE_P(Sources, FixpakBadProgram, ::testing::ValuesIn(kBadPrograms),
                         [](const auto& info) { return std::string(info.param.name); });

// A journal that names files outside the install folder, as one written by hand may: the start
// follows none of it, removes it and says so once.
TEST_F(Fixpak, JournalNamingFilesOutsideIsNotFollowed)
{
    UpdateFixture game(root, "programs/Ostrine/Vesk! Vosk!", "update", true);
    fs::create_directories(root.Utf8("outside"));
    root.WriteUtf8("outside/f", "a file of someone else's");
    const std::string copy = root.Utf8("outside/.vvstage0123456789abcdef.tmp");
    root.WriteUtf8("outside/.vvstage0123456789abcdef.tmp", "bytes put there by hand");
    std::string journal = copy + '\0' + root.Utf8("outside/f") + '\0';
    root.WriteUtf8(game.install + "/.vvupdate.journal", journal);

    ASSERT_EQ(Run(ReportScript()), 0);
    EXPECT_EQ(root.ReadUtf8("outside/f"), "a file of someone else's");
    EXPECT_EQ(root.ReadUtf8("outside/.vvstage0123456789abcdef.tmp"), "bytes put there by hand");
    EXPECT_EQ(SortedNames(root.Utf8(game.install)), (std::vector<std::string>{"VeskVosk", "data"}));
    EXPECT_TRUE(IsProgram(game.Read(game.InstalledProgram()), "1.00", "old program"));
    const std::string said = Said();
    const std::string line = "the update journal " + root.Utf8(game.install + "/.vvupdate.journal") + " names files";
    ASSERT_NE(said.find(line), std::string::npos) << said;
    EXPECT_EQ(said.find(line, said.find(line) + 1), std::string::npos) << said;
    // The report is written as on any start.
    EXPECT_EQ(TargetLine(), "\tTarget : " + game.InstalledProgram());
}

// A second copy started while the first has the install folder leaves it alone: the copy the
// first may be writing there is not taken for a killed update's leftover. It says so, and ends.
TEST_F(Fixpak, SecondCopyLeavesTheFolderToTheFirst)
{
    UpdateFixture game(root, "programs/Ostrine/Vesk! Vosk!", "update", true);
    const std::string started = root.Utf8("first started");
    const std::string letGo = root.Utf8("let go");
    pid_t first = Start("0 touch " + started + "\nawait file " + letGo + "\n0 " + kCancelClick + "\n", "first ");
    ASSERT_GT(first, 0);
    // The mark comes from the first's message loop, which runs once it has the folder.
    for (int polls = 0; !fs::exists(started) && polls < 3000; ++polls) {
        usleep(20000);
    }
    ASSERT_TRUE(fs::exists(started)) << root.ReadUtf8("first stderr.txt");
    const std::string copy = game.install + "/.vvstage0123456789abcdef.tmp";
    root.WriteUtf8(copy, "a new program being written");

    EXPECT_EQ(Run(UpdateScript()), 0);
    EXPECT_EQ(Boxes(), "Vesk! Vosk!\t更新はすでに実行中です\n");
    EXPECT_NE(Said().find("is already running"), std::string::npos) << Said();
    EXPECT_EQ(root.ReadUtf8(copy), "a new program being written");
    EXPECT_TRUE(IsProgram(game.Read(game.InstalledProgram()), "1.00", "old program"));
    EXPECT_EQ(game.Read(game.InstalledData()), "old data");

    root.WriteUtf8("let go", "");
    EXPECT_EQ(Wait(first), 0);
    EXPECT_EQ(Said("first ").find("is already running"), std::string::npos) << Said("first ");
}

// A pipe where the program should be is no program: its version cannot be read, so the report
// stays empty, and nothing waits for a writer to come.
TEST_F(Fixpak, InstalledProgramThatIsAPipeIsNotWaitedFor)
{
    const std::string install = "programs/Ostrine/Vesk! Vosk!";
    fs::create_directories(root.Utf8(install + "/data"));
    ASSERT_EQ(mkfifo(root.Utf8(install + "/VeskVosk").c_str(), 0600), 0);
    ASSERT_EQ(Run(ReportScript()), 0);
    EXPECT_EQ(TargetLine(), "");
}

// The copies of an update killed while it staged them are gone at the next start.
TEST_F(Fixpak, StartRemovesTheCopiesAKilledUpdateLeft)
{
    UpdateFixture game(root, "programs/Ostrine/Vesk! Vosk!", "update", true);
    const std::string copy = "/.vvstage0123456789abcdef.tmp";
    root.WriteUtf8(game.install + copy, "half a program");
    root.WriteUtf8(game.install + "/data" + copy, "half a data file");
    ASSERT_EQ(Run(ReportScript()), 0);
    EXPECT_FALSE(fs::exists(root.Utf8(game.install + copy)));
    EXPECT_FALSE(fs::exists(root.Utf8(game.install + "/data" + copy)));
    EXPECT_TRUE(IsProgram(game.Read(game.InstalledProgram()), "1.00", "old program"));
    EXPECT_EQ(game.Read(game.InstalledData()), "old data");
}

}  // namespace
