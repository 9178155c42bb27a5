#include "platform/system/end_signals.h"

#include "platform/system/program_end.h"
#include "platform/system/single_instance.h"
#include "platform/windows/app.h"
#include "platform/windows/message_loop.h"
#include "platform/windows/window_host.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QWidget>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <pthread.h>
#include <semaphore.h>
#include <thread>
#include <unistd.h>

namespace platform {

namespace {

constexpr int kEndSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The handler only writes a byte here; the main thread reads it from its event loop.
int signalPipe[2] = {-1, -1};

// When the first end signal came (monotonic nanoseconds, 0 before it), and which it was.
// Lock-free, so that handlers running at once on two threads never both take theirs for the first.
std::atomic<int64_t> firstSignalAt{0};
std::atomic<int> firstSignal{0};
static_assert(std::atomic<int64_t>::is_always_lock_free && std::atomic<int>::is_always_lock_free);

int64_t MonotonicNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // Never 0, which stands for no signal yet.
    return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec + 1;
}

// The handler posts the first signal's arrival, the main thread that it took the signal up; the
// watchdog waits on both. Never destroyed: the watchdog may still wait as the process exits.
sem_t signalArrived;
sem_t signalTakenUp;

// Ends the process as the signal's default action does. Async-signal-safe.
[[noreturn]] void EndBySignal(int number)
{
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(number, &action, nullptr);
    // The signal is blocked in its own handler and in the watchdog; unblocked, the raised signal
    // ends the process before raise returns.
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, number);
    pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    raise(number);
    // The first process of a process namespace is not ended by a signal it has no handler for:
    // it ends with the status a shell gives a process that signal ended.
    _exit(128 + number);
}

void OnEndSignal(int number)
{
    const int saved = errno;
    const int64_t now = MonotonicNanoseconds();
    int64_t first = 0;
    if (!firstSignalAt.compare_exchange_strong(first, now)) {
        if (now - first >= kEndSignalsTogetherMs * int64_t{1000000}) {
            EndBySignal(number);
        }
        errno = saved;
        return;
    }
    firstSignal.store(number);
    // A later copy started from now on waits for this one's end.
    if (!HasEndBegun()) {
        NoteInstanceEnding(InstanceEnd::Writing);
    }
    const char byte = 1;
    [[maybe_unused]] ssize_t written = write(signalPipe[1], &byte, 1);
    sem_post(&signalArrived);
    errno = saved;
}

// Ends the process by the first signal when the main thread has not taken it up in time, unless
// an end has begun meanwhile: the signal is then part of that end, whose bound and status stand.
// It takes no signal itself: they go to the threads that handle them.
void WatchEndSignals()
{
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, nullptr);
    while (sem_wait(&signalArrived) != 0) {
    }
    timespec deadline{};
    clock_gettime(CLOCK_MONOTONIC, &deadline);
    deadline.tv_sec += kEndSignalGraceSeconds;
    while (sem_clockwait(&signalTakenUp, CLOCK_MONOTONIC, &deadline) != 0) {
        if (errno == ETIMEDOUT) {
            if (HasEndBegun()) {
                return;
            }
            EndBySignal(firstSignal.load());
        }
    }
}

// Popup menus first, then modal dialogs from the top one down; each close returns from its own
// loop once this handler is over.
void DismissOpenDialogs()
{
    while (QWidget* popup = QApplication::activePopupWidget()) {
        if (!popup->close()) {
            break;
        }
    }
    while (QWidget* modal = QApplication::activeModalWidget()) {
        if (!modal->close()) {
            break;
        }
    }
}

void EndSession()
{
    char bytes[64];
    while (read(signalPipe[0], bytes, sizeof bytes) > 0) {
    }
    sem_post(&signalTakenUp);
    BeginEnd(EXIT_SUCCESS);
    DismissOpenDialogs();
    bool posted = false;
    for (WindowId window : ListTopLevelWindows()) {
        posted |= PostMessage(window, kWmEndSession, 1, 0);
    }
    if (!posted) {
        PostQuitMessage(0);
    }
}

}  // namespace

bool CatchEndSignals()
{
    EnsureApplication();
    if (signalPipe[0] >= 0) {
        return true;
    }
    if (pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        return false;
    }
    sem_init(&signalArrived, 0, 0);
    sem_init(&signalTakenUp, 0, 0);
    std::thread(WatchEndSignals).detach();
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] { EndSession(); });
    struct sigaction action {};
    action.sa_handler = OnEndSignal;
    sigemptyset(&action.sa_mask);
    // Interrupted file and socket calls go on where they were.
    action.sa_flags = SA_RESTART;
    bool installed = true;
    for (int number : kEndSignals) {
        installed &= sigaction(number, &action, nullptr) == 0;
    }
    return installed;
}

}  // namespace platform
