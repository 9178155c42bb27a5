#pragma once
// What the build with sanitizers (VV_SANITIZE) asks of tests: to know that they run under it, and
// to see what the programs they start as children report.
#include <gtest/gtest.h>

#include <sys/types.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Whether this program, and so every program of the same build, runs under AddressSanitizer.
constexpr bool kSanitized =
#if defined(__SANITIZE_ADDRESS__)
    true;
#else
    false;
#endif

// The folder the sanitizer build's tests keep reports of their children in; null in other builds.
inline const char* SanitizerReportFolder()
{
    return std::getenv("VV_SANITIZER_REPORTS");
}

// "NAME=value" entries for a child's environment that send what program reports to a file of the
// report folder instead of its standard error, which its test may read, compare or remove.
inline std::vector<std::string> SanitizerChildSettings(const std::string& program)
{
    const char* folder = SanitizerReportFolder();
    if (!folder) {
        return {};
    }
    // Named after the test process too, so a report left by an earlier run is not taken for a new
    // child's that got the same process id.
    const std::string logPath = "log_path=" + std::string(folder) + "/" + program + "." + std::to_string(getpid());
    std::vector<std::string> settings;
    for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS"}) {
        const char* options = std::getenv(name);
        settings.push_back(std::string(name) + "=" + (options ? std::string(options) + ":" : "") + logPath);
    }
    return settings;
}

// Fails the running test with the report of a child that ended, if it wrote one; the file stays.
inline void ExpectNoSanitizerReport(const std::string& program, pid_t child)
{
    const char* folder = SanitizerReportFolder();
    if (!folder) {
        return;
    }
    const std::string path =
        std::string(folder) + "/" + program + "." + std::to_string(getpid()) + "." + std::to_string(child);
    std::ifstream in(path, std::ios::binary);
    if (in) {
        ADD_FAILURE() << program << " (process " << child << ") reported, kept in " << path << ":\n"
                      << std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
}

// The path of the sanitizers' run-time library this program runs with, "" in other builds. A
// library preloaded into a child of the same build comes after it, as the run-time must be the
// first library of the program.
inline std::string SanitizerRuntime()
{
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        const size_t path = line.find('/');
        if (path != std::string::npos && line.find("/libasan.so", path) != std::string::npos) {
            return line.substr(path);
        }
    }
    return {};
}
