#pragma once
// A stand-in for the media framework's plug-in scanner, the helper program the framework's start
// runs while it builds its plug-in registry (a first start: the cache folder is empty). It holds
// the start, as a plug-in that blocks while it is registered does, until the test lets it go;
// then it hands over to the real scanner and the start goes on. Every copy the framework started
// and that still holds is ended with the object.
#include "e2e/game_process.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

class StandInScanner {
public:
    // folder: where the stand-in, its marks and the empty cache folder go.
    explicit StandInScanner(const std::string& folder)
        : script(folder + "/scanner.sh"), pids(folder + "/scanner-pids"), release(folder + "/scanner-release"),
          cache(folder + "/cache")
    {
        std::filesystem::create_directories(cache);
        std::ofstream(script) << "#!/bin/sh\n"
                                 "echo $$ >> '" << pids << "'\n"
                                 "while [ ! -e '" << release << "' ]; do sleep 0.05; done\n"
                                 "exec '" << kRealScanner << "' \"$@\"\n";
        chmod(script.c_str(), 0755);
    }
    ~StandInScanner()
    {
        for (pid_t pid : Copies()) {
            std::ifstream command("/proc/" + std::to_string(pid) + "/cmdline", std::ios::binary);
            const std::string line((std::istreambuf_iterator<char>(command)), std::istreambuf_iterator<char>());
            if (line.find(script) != std::string::npos) {
                kill(pid, SIGKILL);
                // Reaped here when it became this process's child (this process is the first of
                // its process namespace).
                waitpid(pid, nullptr, 0);
            }
        }
    }
    StandInScanner(const StandInScanner&) = delete;
    StandInScanner& operator=(const StandInScanner&) = delete;

    // Whether the real scanner is there to hand over to.
    static bool CanHandOver() { return std::filesystem::exists(kRealScanner); }

    // The environment entries of a run of the program whose framework's start meets the
    // stand-in.
    std::vector<std::string> Settings() const
    {
        return {"GST_PLUGIN_SCANNER=" + script, "GST_PLUGIN_SCANNER_1_0=" + script, "XDG_CACHE_HOME=" + cache};
    }

    // How many copies the framework has started so far: the start has reached the stand-in.
    size_t Started() const { return Copies().size(); }

    // Lets every copy, from now on, hand over to the real scanner.
    void Release() const { std::ofstream(release) << "go\n"; }

    const std::string& CacheFolder() const { return cache; }

private:
    static constexpr const char* kRealScanner = VV_GST_PLUGIN_SCANNER;

    std::vector<pid_t> Copies() const
    {
        std::vector<pid_t> found;
        std::ifstream list(pids);
        for (pid_t pid = 0; list >> pid;) {
            found.push_back(pid);
        }
        return found;
    }

    std::string script;
    std::string pids;
    std::string release;
    std::string cache;
};
