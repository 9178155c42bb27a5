#pragma once
// A real PulseAudio sound server of a test's own, for the sound output of a server that answers,
// then stops answering (Stop sends it SIGSTOP, as a server that hangs mid-game), and answers
// again (Resume). Its socket, runtime, state and configuration all live in a folder of the test's
// own, its only sink is a null one, and it is never the user's: it loads no default modules and
// looks for no bus. It ends with its holder, and with the process or thread that started it, so
// no server is left behind. Tests point PULSE_SERVER at Address().
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

class PulseServer {
public:
    // The longest the server is given to start, and then to end.
    static constexpr double kBoundSeconds = 30;

    // folder: an empty folder of the test's own, with a path short enough for a socket address.
    explicit PulseServer(const std::string& folder) : folder(folder), socketPath(folder + "/pulse.sock")
    {
        const std::string log = folder + "/server.log";
        std::vector<std::string> arguments = {
            "pulseaudio", "-n", "--daemonize=no", "--use-pid-file=no", "--exit-idle-time=-1", "--system=no",
            "--realtime=no", "--high-priority=no", "--disable-shm=yes", "--log-target=stderr", "--log-level=info",
            "--log-meta=no", "--log-time=no", "-L", "module-null-sink",
            "-L", "module-native-protocol-unix auth-anonymous=1 socket=" + socketPath};
        std::vector<std::string> variables = {"HOME=" + folder, "XDG_RUNTIME_DIR=" + folder,
                                              "XDG_CONFIG_HOME=" + folder + "/config",
                                              "PULSE_RUNTIME_PATH=" + folder + "/runtime",
                                              "PULSE_STATE_PATH=" + folder + "/state",
                                              "DBUS_SESSION_BUS_ADDRESS=unix:path=" + folder + "/no-bus",
                                              "DBUS_SYSTEM_BUS_ADDRESS=unix:path=" + folder + "/no-bus",
                                              "PATH=/usr/bin:/bin"};
        std::vector<char*> argv;
        for (std::string& argument : arguments) {
            argv.push_back(argument.data());
        }
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (std::string& variable : variables) {
            envp.push_back(variable.data());
        }
        envp.push_back(nullptr);
        const pid_t parent = getpid();
        pid = fork();
        if (pid == 0) {
            // Ends with the thread that started it, however that ends.
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (getppid() != parent) {
                _exit(127);
            }
            const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
            if (out >= 0) {
                dup2(out, STDOUT_FILENO);
                dup2(out, STDERR_FILENO);
            }
            execve("/usr/bin/pulseaudio", argv.data(), envp.data());
            _exit(127);
        }
        if (pid < 0) {
            problem = "cannot start a process";
            return;
        }
        const double deadline = Now() + kBoundSeconds;
        while (!Answers()) {
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) {
                pid = -1;
                problem = "the server ended as it started: " + Log();
                return;
            }
            if (Now() > deadline) {
                problem = "the server did not start: " + Log();
                return;
            }
            usleep(10000);
        }
    }
    ~PulseServer()
    {
        if (pid <= 0) {
            return;
        }
        kill(pid, SIGCONT);
        kill(pid, SIGTERM);
        const double deadline = Now() + kBoundSeconds;
        while (waitpid(pid, nullptr, WNOHANG) == 0) {
            if (Now() > deadline) {
                kill(pid, SIGKILL);
                waitpid(pid, nullptr, 0);
                return;
            }
            usleep(10000);
        }
    }
    PulseServer(const PulseServer&) = delete;
    PulseServer& operator=(const PulseServer&) = delete;

    // Why the server is not running ("" when it is).
    const std::string& Problem() const { return problem; }
    std::string Address() const { return "unix:" + socketPath; }

    void Stop() const { kill(pid, SIGSTOP); }
    void Resume() const { kill(pid, SIGCONT); }

    // The playback streams clients have opened on the server so far.
    int Streams() const
    {
        const std::string log = Log();
        int streams = 0;
        for (size_t at = log.find("Created input"); at != std::string::npos; at = log.find("Created input", at + 1)) {
            ++streams;
        }
        return streams;
    }

    // What the server has written about itself.
    std::string Log() const
    {
        std::ifstream in(folder + "/server.log", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    static double Now()
    {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
    }

    // Whether the server takes connections: it listens once its modules have loaded.
    bool Answers() const
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (socketPath.size() >= sizeof address.sun_path) {
            return false;
        }
        socketPath.copy(address.sun_path, socketPath.size());
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const bool connected = fd >= 0 && connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
        if (fd >= 0) {
            close(fd);
        }
        return connected;
    }

    const std::string folder;
    const std::string socketPath;
    pid_t pid = -1;
    std::string problem;
};
