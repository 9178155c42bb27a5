#pragma once
// A Wayland compositor of a test's own: weston, with a socket of its own in a runtime folder of
// its own. Headless, it has one output in memory and no input device, so no window ever has the
// keyboard; on an X display of the test's own, its output is a window covering that display's
// screen, and the display's keyboard and pointer (moved by XTest, say) reach the compositor's
// clients as a desktop's do. It runs in a process group of its own, ended with the object (or by
// Stop or Kill) with the clients it started (its shell and on-screen keyboard), and also with
// the thread that started it, when that ends first (a test process ended by its alarm).
#include "group_leader.h"
#include "temp_folder.h"
#include "xvfb_display.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

class WaylandDisplay {
public:
    // Headless, one output of the X displays' size.
    WaylandDisplay() { Start({"--backend=headless-backend.so"}, {}); }
    // On the X display, drawn without GL.
    explicit WaylandDisplay(const XvfbDisplay& x)
    {
        if (x.Name().empty()) {
            problem = "no X display: " + x.Problem();
            return;
        }
        Start({"--backend=x11-backend.so", "--use-pixman"}, "DISPLAY=" + x.Name());
    }
    ~WaylandDisplay() { Stop(); }
    WaylandDisplay(const WaylandDisplay&) = delete;
    WaylandDisplay& operator=(const WaylandDisplay&) = delete;

    bool Missing() const { return missing; }
    // "" once the compositor takes connections; else why it does not.
    const std::string& Problem() const { return problem; }

    // The socket's name in the compositor's runtime folder.
    const std::string& SocketName() const { return socketName; }

    // "NAME=value" entries of a program's environment (GameProcess settings; "NAME" alone: unset)
    // that put it on this compositor through Qt's Wayland platform and nowhere else: no X display,
    // and a session bus that cannot be reached (the bus library would otherwise start one, which
    // outlives the run). The socket is named by its whole path, so the program keeps the runtime
    // folder it is given.
    std::vector<std::string> ProgramSettings() const
    {
        return {"QT_QPA_PLATFORM=wayland", "WAYLAND_DISPLAY=" + folder.Utf8(socketName), "DISPLAY",
                "DBUS_SESSION_BUS_ADDRESS=unix:path=" + folder.Utf8("no-bus")};
    }

    // What the compositor has logged so far.
    std::string Log() const { return folder.ReadUtf8("weston.log"); }

    // Ends the compositor at once, as one that crashes: its clients lose their connection.
    void Kill() { End(SIGKILL); }
    // Asks the compositor to end; it and what it started are killed if it has not within a few
    // seconds.
    void Stop() { End(SIGTERM); }

private:
    // Looks of a tenth of a second each: generous bounds.
    static constexpr int kStartLooks = 300;
    static constexpr int kStopLooks = 50;

    void Start(std::vector<std::string> arguments, const std::string& display)
    {
        const std::string compositor = XvfbDisplay::FindProgram("weston");
        if (compositor.empty()) {
            missing = true;
            problem = "weston is not installed";
            return;
        }
        chmod(folder.Utf8().c_str(), 0700);
        socketName = "vv-wayland-" + std::to_string(getpid());
        // No configuration of the user's, no screen lock after idling, and a log to read back.
        arguments.insert(arguments.begin(), compositor);
        for (const std::string& argument :
             {"--socket=" + socketName, "--width=" + std::to_string(XvfbDisplay::kWidth),
              "--height=" + std::to_string(XvfbDisplay::kHeight), std::string("--no-config"),
              std::string("--idle-time=0"), "--log=" + folder.Utf8("weston.log")}) {
            arguments.push_back(argument);
        }
        std::vector<std::string> added = {"XDG_RUNTIME_DIR=" + folder.Utf8()};
        if (!display.empty()) {
            added.push_back(display);
        }
        pid = StartGroupLeader(std::move(arguments),
                               EnvironmentWithout({"XDG_RUNTIME_DIR=", "WAYLAND_", "DISPLAY="}, added));
        if (!WaitForSocket(pid, folder.Utf8(socketName), kStartLooks)) {
            problem = "weston did not start: " + Log();
            Kill();
        }
    }

    void End(int signal)
    {
        EndGroup(pid, signal, kStopLooks);
        pid = 0;
    }

    // Under the system's temporary folder, whose short path keeps the socket's name within its
    // limit.
    TempFolder folder{std::filesystem::temp_directory_path().string()};
    pid_t pid = 0;
    bool missing = false;
    std::string socketName;
    std::string problem;
};
