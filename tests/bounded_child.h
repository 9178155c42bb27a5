#pragma once
// A call that might block for ever, made in a child process with a bound: a test of it fails when
// it blocks instead of holding the whole suite.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <ostream>

enum class ChildEnd {
    True,     // work answered true
    False,    // work answered false
    Blocked,  // still running at the bound, and killed
};

inline void PrintTo(ChildEnd end, std::ostream* out)
{
    *out << (end == ChildEnd::True ? "true" : end == ChildEnd::False ? "false" : "blocked");
}

// Runs work in a child process given seconds to end. The child ends with _exit, so nothing of
// the test process runs twice.
template <class Work>
ChildEnd RunBounded(double seconds, Work work)
{
    pid_t child = fork();
    if (child < 0) {
        ADD_FAILURE() << "cannot start a child process";
        return ChildEnd::False;
    }
    if (child == 0) {
        _exit(work() ? 0 : 1);
    }
    timespec start{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    int status = 0;
    while (waitpid(child, &status, WNOHANG) == 0) {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        if (static_cast<double>(now.tv_sec - start.tv_sec) + static_cast<double>(now.tv_nsec - start.tv_nsec) / 1e9 >
            seconds) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            return ChildEnd::Blocked;
        }
        usleep(10000);
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ChildEnd::True : ChildEnd::False;
}
