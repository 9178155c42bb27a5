#include "platform/media/media_init.h"

#include "platform/system/answer_on_thread.h"

#include <gst/gst.h>

#include <atomic>
#include <cstdlib>
#include <limits>

namespace platform {

namespace {

// The longest a program's end waits for a start under way.
constexpr uint32_t kEndWaitMs = 3000;

bool StartGStreamer()
{
    GError* error = nullptr;
    bool ok = gst_init_check(nullptr, nullptr, &error);
    g_clear_error(&error);
    return ok;
}

MediaFrameworkStart gStart = StartGStreamer;

bool RunStart()
{
    return gStart();
}

// Never destroyed: the worker may outlive the exit processing.
AnswerOnThread& TheStart()
{
    static AnswerOnThread* start = new AnswerOnThread;
    return *start;
}

// Made as a start begins, so that a process ended through exit() (by whatever calls it, and
// whenever) waits here for the start, a few seconds at most, after the exit handlers registered
// since and before those registered earlier.
class EndWait {
public:
    ~EndWait() { AwaitMediaFramework(); }
};

AnswerOnThread& BeginningStart()
{
    static EndWait endWait;
    return TheStart();
}

uint32_t StartBoundMs()
{
    const char* text = std::getenv(kMediaStartBoundTestVariable);
    if (!text || !*text) {
        return kMediaFrameworkStartBoundMs;
    }
    char* end = nullptr;
    const unsigned long ms = std::strtoul(text, &end, 10);
    return *end == '\0' && ms < kMediaFrameworkStartBoundMs ? static_cast<uint32_t>(ms) : kMediaFrameworkStartBoundMs;
}

}  // namespace

bool StartMediaFramework()
{
    AnswerOnThread& start = BeginningStart();
    start.AskHere(RunStart);
    AnswerOnThread::State state = AnswerOnThread::State::Pending;
    while (state == AnswerOnThread::State::Pending) {
        state = start.Wait(std::numeric_limits<uint32_t>::max());
    }
    return state == AnswerOnThread::State::Yes;
}

void StartMediaFrameworkAhead()
{
    BeginningStart().Ask(RunStart);
}

MediaFrameworkState WaitForMediaFramework(uint32_t waitMs)
{
    AnswerOnThread& start = BeginningStart();
    start.AskSoon(RunStart);
    switch (start.Wait(waitMs)) {
    case AnswerOnThread::State::Yes: return MediaFrameworkState::Started;
    case AnswerOnThread::State::No: return MediaFrameworkState::Failed;
    default: return start.PendingMs() >= StartBoundMs() ? MediaFrameworkState::Overdue : MediaFrameworkState::Starting;
    }
}

void AwaitMediaFramework()
{
    // The exit processing after the program's own call does not wait a second time.
    static std::atomic<bool> awaited{false};
    const AnswerOnThread& start = TheStart();
    if (!start.OnItsThread() && !awaited.exchange(true)) {
        start.Wait(kEndWaitMs);
    }
}

MediaFrameworkStart SetMediaFrameworkStartForTest(MediaFrameworkStart start)
{
    MediaFrameworkStart replaced = gStart;
    gStart = start;
    return replaced;
}

}  // namespace platform
