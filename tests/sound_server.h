#pragma once
// A PulseAudio server of a test's own, the sound server a desktop runs, playing into a null
// output. Its socket, runtime, configuration and state all lie in a temporary folder of its own,
// and its clients get a cookie and a configuration from there, so neither touches the user's own
// sound setup. Pause() stops it as a server that stops answering, Resume() lets it go on. It runs
// in a process group of its own, which ends with the object, paused or not, with anything the
// server started; the server also ends with the thread that started it, when that ends first (a
// test process ended by its alarm).
#include "group_leader.h"
#include "temp_folder.h"
#include "xvfb_display.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class SoundServer {
public:
    SoundServer()
    {
        const std::string server = XvfbDisplay::FindProgram("pulseaudio");
        if (server.empty()) {
            missing = true;
            problem = "pulseaudio is not installed";
            return;
        }
        for (const char* part : {"home", "run", "config", "state", "cache"}) {
            std::filesystem::create_directory(folder.Utf8(part));
        }
        chmod(folder.Utf8("run").c_str(), 0700);
        // A client that finds no server starts none.
        folder.WriteUtf8("client.conf", "autospawn = no\n");
        // No session bus and no display: the server asks neither, nor starts a bus for a display.
        std::vector<std::string> environment = EnvironmentWithout(
            {"HOME=", "XDG_", "PULSE_", "DBUS_SESSION_BUS_ADDRESS=", "DISPLAY=", "WAYLAND_DISPLAY="},
            {"HOME=" + folder.Utf8("home"), "XDG_RUNTIME_DIR=" + folder.Utf8("run"),
             "XDG_CONFIG_HOME=" + folder.Utf8("config"), "XDG_STATE_HOME=" + folder.Utf8("state"),
             "XDG_CACHE_HOME=" + folder.Utf8("cache"), "PULSE_RUNTIME_PATH=" + folder.Utf8("run/pulse"),
             "PULSE_STATE_PATH=" + folder.Utf8("state/pulse"),
             "DBUS_SESSION_BUS_ADDRESS=unix:path=" + folder.Utf8("no-bus")});
        pid = StartGroupLeader({server, "-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
                                "--system=no", "--realtime=no", "--high-priority=no", "--log-target=stderr",
                                "--log-level=debug", "-L", "module-null-sink", "-L",
                                "module-native-protocol-unix socket=" + SocketPath() + " auth-anonymous=1"},
                               std::move(environment), folder.Utf8("server.log"));
        if (!WaitForSocket(pid, SocketPath(), kStartLooks)) {
            problem = "pulseaudio did not start: " + folder.ReadUtf8("server.log");
        }
    }
    ~SoundServer() { EndGroup(pid, SIGKILL, 0); }
    SoundServer(const SoundServer&) = delete;
    SoundServer& operator=(const SoundServer&) = delete;

    bool Missing() const { return missing; }
    // "" once the server takes connections.
    const std::string& Problem() const { return problem; }

    // "NAME=value" entries of a client's environment (GameProcess settings) that lead it here.
    std::vector<std::string> ClientSettings() const
    {
        return {"PULSE_SERVER=unix:" + SocketPath(), "PULSE_COOKIE=" + folder.Utf8("cookie"),
                "PULSE_CLIENTCONFIG=" + folder.Utf8("client.conf")};
    }

    // The server stops where it is: it takes no connection and answers nothing.
    void Pause()
    {
        if (pid > 0) {
            kill(pid, SIGSTOP);
        }
    }
    // A paused server answers again.
    void Resume()
    {
        if (pid > 0) {
            kill(pid, SIGCONT);
        }
    }

    // The playback streams clients have opened on the server so far.
    int Streams() const { return LinesWith("Created input"); }

    // How many times its output has begun to play a stream so far. While a stream plays, each stop
    // or change of it waits for the server's answer.
    int Plays() const { return LinesWith("sink.c: null: state: ", "-> RUNNING"); }

private:
    // Looks of a tenth of a second each for the server's socket: a generous bound.
    static constexpr int kStartLooks = 300;

    std::string SocketPath() const { return folder.Utf8("pa.sock"); }

    // The lines of its log that hold text, and end with end.
    int LinesWith(std::string_view text, std::string_view end = {}) const
    {
        std::istringstream log(folder.ReadUtf8("server.log"));
        int lines = 0;
        for (std::string line; std::getline(log, line);) {
            lines += line.find(text) != std::string::npos && line.ends_with(end) ? 1 : 0;
        }
        return lines;
    }

    // Under the system's temporary folder, whose short path keeps the socket's name within its
    // limit.
    TempFolder folder{std::filesystem::temp_directory_path().string()};
    pid_t pid = 0;
    bool missing = false;
    std::string problem;
};
