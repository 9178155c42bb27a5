#pragma once
// An X display of a test's own, for the few tests that need the real window system rather than
// the off-screen one: Xvfb on a display number it picks and tells itself (-displayfd), reachable
// on this machine only. Ended with the object.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

extern char** environ;

class XvfbDisplay {
public:
    // The size of its one screen.
    static constexpr int kWidth = 800;
    static constexpr int kHeight = 600;

    XvfbDisplay()
    {
        const std::string server = FindProgram("Xvfb");
        if (server.empty()) {
            missing = true;
            problem = "Xvfb is not installed";
            return;
        }
        int ends[2] = {-1, -1};
        if (pipe2(ends, O_CLOEXEC) != 0) {
            problem = "no pipe for the display number";
            return;
        }
        // The server writes its display number to descriptor 3 once it takes connections.
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, ends[1], 3);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        std::string arguments[] = {server, "-displayfd", "3", "-nolisten", "tcp", "-screen", "0",
                                   std::to_string(kWidth) + "x" + std::to_string(kHeight) + "x24"};
        char* argv[std::size(arguments) + 1] = {};
        for (size_t i = 0; i < std::size(arguments); ++i) {
            argv[i] = arguments[i].data();
        }
        if (posix_spawn(&pid, server.c_str(), &actions, nullptr, argv, environ) != 0) {
            pid = 0;
        }
        posix_spawn_file_actions_destroy(&actions);
        close(ends[1]);
        std::string number;
        for (int looks = 0; pid > 0 && number.find('\n') == std::string::npos && looks < kStartLooks; ++looks) {
            pollfd ready{ends[0], POLLIN, 0};
            if (poll(&ready, 1, 100) > 0) {
                char bytes[16];
                const ssize_t got = read(ends[0], bytes, sizeof bytes);
                if (got <= 0) {
                    break;
                }
                number.append(bytes, static_cast<size_t>(got));
            }
        }
        close(ends[0]);
        if (number.find('\n') == std::string::npos) {
            problem = "Xvfb did not start";
            return;
        }
        name = ":" + number.substr(0, number.find('\n'));
    }
    ~XvfbDisplay() { End(SIGTERM); }
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    // The display's name (":N"), or "" when it did not start; then Problem() says why.
    const std::string& Name() const { return name; }
    bool Missing() const { return missing; }
    const std::string& Problem() const { return problem; }

    // The server stops where it is, its clients' connections open: a display that stops
    // answering.
    void Pause()
    {
        if (pid > 0) {
            kill(pid, SIGSTOP);
        }
    }

    // Ends the server with the signal (SIGKILL: as a server that crashes), its clients cut off.
    // A paused server takes the signal too.
    void End(int signal)
    {
        if (pid > 0) {
            kill(pid, signal);
            kill(pid, SIGCONT);
            waitpid(pid, nullptr, 0);
            pid = 0;
        }
    }

    // The path of a program found through PATH; "" when there is none.
    static std::string FindProgram(std::string_view program)
    {
        const char* path = std::getenv("PATH");
        std::string_view folders = path ? path : "";
        while (!folders.empty()) {
            const size_t end = folders.find(':');
            const std::string candidate = std::string(folders.substr(0, end)) + "/" + std::string(program);
            if (access(candidate.c_str(), X_OK) == 0 && !std::filesystem::is_directory(candidate)) {
                return candidate;
            }
            folders = end == std::string_view::npos ? std::string_view() : folders.substr(end + 1);
        }
        return {};
    }

private:
    // Looks of a tenth of a second each for the server's display number: a generous bound.
    static constexpr int kStartLooks = 600;

    pid_t pid = 0;
    bool missing = false;
    std::string name;
    std::string problem;
};
