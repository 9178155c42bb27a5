#pragma once
// The real program run as a child process in a game folder the builder wrote: off screen, with
// SDL's dummy sound driver, driven by an input script when one is given.
#include "sanitizer.h"
#include "temp_folder.h"
#include "tools/gamebuilder/game_builder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern char** environ;

// Seconds on the monotonic clock. (<chrono> cannot be compiled with the Shift-JIS literal set.)
inline double MonotonicSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// A short pause between two looks at a running program.
inline void PauseBriefly()
{
    usleep(5000);
}

// A game folder of its own, written from a description with its program link.
class GameFolder {
public:
    // name: the game folder's own name, in whatever bytes (Shift-JIS in these sources' literals).
    explicit GameFolder(const gamebuilder::Game& game, const std::string& name = "game") : name(name)
    {
        std::string error;
        EXPECT_TRUE(game.Write(folder.Utf8(name), error, VESKVOSK_PATH)) << error;
    }
    // A game already written into a folder (its data and help are read from there, links to
    // them kept here), with the program linked as the game folder's own.
    explicit GameFolder(const std::filesystem::path& written)
    {
        namespace fs = std::filesystem;
        fs::create_directories(Path());
        fs::create_symlink(VESKVOSK_PATH, Path("VeskVosk"));
        for (const char* part : {"data", "Help"}) {
            if (fs::exists(written / part)) {
                fs::create_directory_symlink(written / part, Path(part));
            }
        }
    }
    std::string Path(const std::string& relative = {}) const
    {
        return relative.empty() ? folder.Utf8(name) : folder.Utf8(name + "/" + relative);
    }
    std::string Read(const std::string& relative) const { return folder.ReadUtf8(name + "/" + relative); }
    bool Exists(const std::string& relative) const { return std::filesystem::exists(Path(relative)); }
    void Write(const std::string& relative, const std::string& bytes) const
    {
        std::filesystem::create_directories(std::filesystem::path(Path(relative)).parent_path());
        folder.WriteUtf8(name + "/" + relative, bytes);
    }
    // The folder that holds the game folder, and nothing else unless a test puts it there.
    std::string Parent() const { return folder.Utf8(); }

private:
    TempFolder folder;
    std::string name = "game";
};

// The player's settings: text at once and no cross-fades, so the first Return on a message moves
// on.
inline void ShowTextAtOnce(const GameFolder& folder)
{
    folder.Write("VeskVosk.ini", "[VIEW]\r\nSpeedReaded=4\r\nSpeedNoReaded=4\r\nNoEffect=1\r\n");
}

// The runtime and temporary folder of every program this test process starts: their instance
// locks and sockets go away with it. Under the system's temporary folder, whose short path keeps
// socket names within their limit.
inline const TempFolder& RuntimeFolder()
{
    static TempFolder folder(std::filesystem::temp_directory_path().string());
    return folder;
}

// One run of the program in a game folder. The run is given a generous bound so that a program
// that hangs fails its test instead of the whole suite; no test depends on how long a run takes.
class GameProcess {
public:
    static constexpr double kBoundSeconds = 60;

    // input: the text of the input script ("" runs without one); wrapper: a program, with its
    // arguments, that the program is started under (found through PATH); settings: "NAME=value"
    // entries of the environment in place of those set here, or "NAME" alone for one left unset;
    // errorFd: where standard error goes instead of the file ErrorOutput reads.
    explicit GameProcess(const GameFolder& game, const std::string& input = {},
                         std::vector<std::string> wrapper = {}, const std::vector<std::string>& settings = {},
                         int errorFd = -1)
    {
        std::vector<std::string> variables;
        for (char** entry = environ; *entry; ++entry) {
            std::string variable = *entry;
            if (!Overridden(variable)) {
                variables.push_back(variable);
            }
        }
        variables.push_back("QT_QPA_PLATFORM=offscreen");
        variables.push_back("SDL_AUDIODRIVER=dummy");
        variables.push_back("XDG_RUNTIME_DIR=" + RuntimeFolder().Utf8());
        variables.push_back("TMPDIR=" + RuntimeFolder().Utf8());
        if (!input.empty()) {
            game.Write("input.txt", input);
            variables.push_back("VV_INPUT_SCRIPT=" + game.Path("input.txt"));
        }
        // What the program reports under the sanitizers reaches the test, not the game folder.
        std::vector<std::string> overrides = SanitizerChildSettings(kProgram);
        overrides.insert(overrides.end(), settings.begin(), settings.end());
        for (const std::string& setting : overrides) {
            const size_t equals = setting.find('=');
            const std::string name = setting.substr(0, equals) + "=";
            std::erase_if(variables, [&name](const std::string& v) { return v.rfind(name, 0) == 0; });
            if (equals != std::string::npos) {
                variables.push_back(setting);
            }
        }
        std::vector<char*> envp;
        for (std::string& variable : variables) {
            envp.push_back(variable.data());
        }
        envp.push_back(nullptr);
        std::string program = game.Path("VeskVosk");
        wrapper.push_back(program);
        std::vector<char*> argv;
        for (std::string& argument : wrapper) {
            argv.push_back(argument.data());
        }
        argv.push_back(nullptr);
        // What the program tells on standard error is kept in the game folder.
        errorPath = game.Path("stderr.txt");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (errorFd >= 0) {
            posix_spawn_file_actions_adddup2(&actions, errorFd, STDERR_FILENO);
        } else {
            posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorPath.c_str(),
                                             O_WRONLY | O_CREAT | O_TRUNC, 0644);
        }
        // The program takes its folder from the path it was started by, not from the current one.
        if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) {
            ADD_FAILURE() << "cannot start " << argv[0];
            pid = 0;
        }
        posix_spawn_file_actions_destroy(&actions);
    }
    ~GameProcess()
    {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            ExpectNoSanitizerReport(kProgram, pid);
        }
    }
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    // The exit status; -1 when the program was killed by a signal or did not end within the bound
    // (it is killed then).
    int Wait(double boundSeconds = kBoundSeconds)
    {
        const double deadline = MonotonicSeconds() + boundSeconds;
        while (IsRunning()) {
            if (MonotonicSeconds() > deadline) {
                ADD_FAILURE() << "the program did not end";
                return -1;
            }
            PauseBriefly();
        }
        return status;
    }

    // Sends the program a signal while it runs.
    void Signal(int number)
    {
        if (pid > 0) {
            kill(pid, number);
        }
    }

    // The program's process id while it runs; 0 once it has been seen to end.
    pid_t ProcessId() const { return pid; }

    // Everything the program wrote to standard error so far.
    std::string ErrorOutput() const
    {
        std::ifstream in(errorPath, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    bool IsRunning()
    {
        if (pid <= 0) {
            return false;
        }
        int raw = 0;
        pid_t ended = waitpid(pid, &raw, WNOHANG);
        if (ended == 0) {
            return true;
        }
        status = ended == pid && WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        ExpectNoSanitizerReport(kProgram, pid);
        pid = 0;
        return false;
    }

private:
    static constexpr const char* kProgram = "VeskVosk";

    static bool Overridden(const std::string& variable)
    {
        for (const char* name : {"QT_QPA_PLATFORM=", "SDL_AUDIODRIVER=", "VV_INPUT_SCRIPT=", "XDG_RUNTIME_DIR=", "TMPDIR="}) {
            if (variable.rfind(name, 0) == 0) {
                return true;
            }
        }
        return false;
    }

    pid_t pid = 0;
    int status = -1;
    std::string errorPath;
};

// Polls, within the run's bound, until the condition holds; false when it never does.
template <typename Condition>
bool WaitUntil(Condition holds)
{
    const double deadline = MonotonicSeconds() + GameProcess::kBoundSeconds;
    while (!holds()) {
        if (MonotonicSeconds() > deadline) {
            return false;
        }
        PauseBriefly();
    }
    return true;
}

// Polls, within the run's bound, until the file holds exactly the bytes wanted (a mark the input
// script touches: the empty file); false when it never does. A file the program writes exists
// before its bytes do, so its existence alone tells nothing.
inline bool WaitForContent(const GameFolder& game, const std::string& relative, const std::string& wanted)
{
    return WaitUntil([&] { return game.Exists(relative) && game.Read(relative) == wanted; });
}

// The input script's lines for a quit by the close button that come before its steps: the
// question's log (boxes.txt in the game folder) and its answer.
inline std::string CloseAnswered(const GameFolder& folder)
{
    return "boxes " + folder.Path("boxes.txt") + "\nanswer yes\n";
}
