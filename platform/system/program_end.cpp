#include "platform/system/program_end.h"

#include "platform/system/program_line.h"
#include "platform/system/single_instance.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <pthread.h>
#include <string_view>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace platform {

namespace {

EndWriter endWriter = nullptr;
std::atomic<bool> begun{false};
std::atomic<bool> written{false};
std::atomic<int> firstStatus{0};
// How many of the player's files are being written, under EndWriteHold.
std::atomic<int> writesUnderWay{0};
static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free);

// Never destroyed: the bound's thread takes it while the exit processing runs.
pthread_mutex_t writing = PTHREAD_MUTEX_INITIALIZER;

// What the bound says when it cuts the end, made as the end begins: a plain array, which the
// exit processing never destroys.
char cutShort[256];
int cutShortLength = 0;

void PrepareCutShortLine()
{
    const int length = std::snprintf(cutShort, sizeof cutShort,
                                     "%s: the end did not finish within %d seconds of writing the player's files "
                                     "(the sound server, the display or the media framework did not answer); "
                                     "it is cut short\n",
                                     program_invocation_short_name, kEndBoundSeconds);
    cutShortLength = length < 0 ? 0 : std::min(length, static_cast<int>(sizeof cutShort) - 1);
}

// Takes no signal itself: they go to the threads that handle them. Touches nothing the exit
// processing destroys, so that it may destroy anything meanwhile.
void EndAtDeadline(timespec deadline, int status)
{
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, nullptr);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) != 0) {
    }
    // Kept until the process is gone: a write that would begin now never does.
    pthread_mutex_lock(&writing);
    // Given up unless standard error takes it at once: nothing holds the end past its bound.
    WriteStandardError(std::string_view(cutShort, static_cast<size_t>(cutShortLength)), 0);
    _exit(status);
}

}  // namespace

void SetEndWriter(EndWriter writer)
{
    endWriter = writer;
}

void BeginEnd(int status)
{
    if (begun.load()) {
        return;
    }
    firstStatus.store(status);
    begun.store(true);
    NoteInstanceEnding(InstanceEnd::Writing);
    PrepareCutShortLine();
    if (endWriter) {
        endWriter();
    }
    // Marked before it is told: a thread waiting for the files may end the process as they stand.
    NoteInstanceEnding(InstanceEnd::Written);
    written.store(true);
    timespec deadline{};
    clock_gettime(CLOCK_MONOTONIC, &deadline);
    deadline.tv_sec += kEndBoundSeconds;
    // Without a thread the end goes on unbounded, as it would without this.
    try {
        std::thread(EndAtDeadline, deadline, status).detach();
    } catch (const std::system_error&) {
    }
}

bool HasEndBegun()
{
    return begun.load();
}

int FirstEndStatus()
{
    return firstStatus.load();
}

bool AwaitEndWritten(int beginSeconds)
{
    constexpr int kLookMicroseconds = 10000;
    for (int looks = 0; !written.load();) {
        if (!begun.load() && writesUnderWay.load() == 0 && looks++ * kLookMicroseconds >= beginSeconds * 1000000) {
            return false;
        }
        usleep(kLookMicroseconds);
    }
    return true;
}

EndWriteHold::EndWriteHold()
{
    pthread_mutex_lock(&writing);
    writesUnderWay.fetch_add(1);
}

EndWriteHold::~EndWriteHold()
{
    writesUnderWay.fetch_sub(1);
    pthread_mutex_unlock(&writing);
}

}  // namespace platform
