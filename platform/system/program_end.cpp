#include "platform/system/program_end.h"

#include <atomic>
#include <csignal>
#include <ctime>
#include <pthread.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace platform {

namespace {

EndWriter endWriter = nullptr;

// Takes no signal itself: they go to the threads that handle them. Touches nothing but its own
// stack, so the exit processing may destroy anything meanwhile.
void EndAtDeadline(timespec deadline, int status)
{
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, nullptr);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) != 0) {
    }
    _exit(status);
}

}  // namespace

void SetEndWriter(EndWriter writer)
{
    endWriter = writer;
}

void BeginEnd(int status)
{
    static std::atomic<bool> begun{false};
    if (begun.exchange(true)) {
        return;
    }
    timespec deadline{};
    clock_gettime(CLOCK_MONOTONIC, &deadline);
    deadline.tv_sec += kEndBoundSeconds;
    // Without a thread the end goes on unbounded, as it would without this.
    try {
        std::thread(EndAtDeadline, deadline, status).detach();
    } catch (const std::system_error&) {
    }
    if (endWriter) {
        endWriter();
    }
}

}  // namespace platform
