#pragma once
// An X display or a Wayland compositor of the test's own, for the program to run on until the
// test takes it away, as a crash, a logout or a dropped remote session does.
#include "e2e/game_process.h"
#include "e2e/virtual_display.h"
#include "sanitizer.h"
#include "wayland_display.h"

#include <csignal>
#include <optional>
#include <string>
#include <vector>

class DisplayToLose {
public:
    explicit DisplayToLose(bool wayland)
    {
        if (wayland) {
            compositor.emplace();
        } else {
            x.emplace();
        }
    }

    bool Missing() const { return compositor ? compositor->Missing() : x->Missing(); }
    // "" once it takes connections; else why it does not.
    std::string Problem() const
    {
        if (compositor) {
            return compositor->Problem();
        }
        return x->Name().empty() ? x->Problem() : std::string();
    }

    // The environment entries (GameProcess settings) of a run of the program in the folder on it.
    // An exit() from the window system's library leaves the program's objects undestroyed: their
    // memory is no leak under the sanitizers.
    std::vector<std::string> ProgramSettings(const GameFolder& folder) const
    {
        std::vector<std::string> settings = compositor ? compositor->ProgramSettings() : x->ProgramSettings(folder);
        for (const std::string& setting : SanitizerChildSettings("VeskVosk")) {
            if (setting.starts_with("ASAN_OPTIONS=")) {
                settings.push_back(setting + ":detect_leaks=0");
            }
        }
        return settings;
    }

    // Ends it at once: its clients lose their connection.
    void Lose()
    {
        if (compositor) {
            compositor->Kill();
        } else {
            x->End(SIGKILL);
        }
    }

    // The start of what Qt says as it finds the connection broken.
    std::string BrokeWords() const
    {
        return compositor ? "The Wayland connection broke" : "The X11 connection broke";
    }

private:
    std::optional<VirtualDisplay> x;
    std::optional<WaylandDisplay> compositor;
};
