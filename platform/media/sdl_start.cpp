#include "platform/media/sdl_start.h"

#include "platform/system/answer_on_thread.h"
#include "platform/system/quiet_errors.h"

#include <SDL.h>

#include <limits>
#include <mutex>
#include <utility>

namespace platform {

struct SdlStart::Run {
    Run(uint32_t flags, std::function<bool()> then, std::function<void()> takeBack)
        : flags(flags), then(std::move(then)), takeBack(std::move(takeBack))
    {
    }

    const uint32_t flags;
    const std::function<bool()> then;
    const std::function<void()> takeBack;
    AnswerOnThread answer;
    mutable std::mutex lock;  // guards the fields below
    bool givenUp = false;     // the caller went on without it
    bool settled = false;     // too late to give it up
    std::string failure;

    bool Perform();
};

namespace {

// The latest start, which no other start overtakes. Never destroyed: a start given up may still
// run while the program ends.
struct Starts {
    std::mutex lock;
    AnswerOnThread latest;
};

Starts& GetStarts()
{
    static Starts* starts = new Starts;
    return *starts;
}

}  // namespace

// The start itself, on its own thread. SDL keeps its error text per thread: it is read here.
bool SdlStart::Run::Perform()
{
    if (flags & SDL_INIT_AUDIO) {
        QuietSoundLibraries();
    }
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    std::string why;
    bool started = SDL_InitSubSystem(flags) == 0;
    if (!started) {
        why = SDL_GetError();
    } else if (then && !then()) {
        why = SDL_GetError();
        SDL_QuitSubSystem(flags);
        started = false;
    }
    bool late = false;
    {
        std::lock_guard guard(lock);
        failure = std::move(why);
        settled = true;
        late = givenUp;
    }
    if (started && late) {
        // Still the latest start, so no other comes in between.
        if (takeBack) {
            takeBack();
        }
        SDL_QuitSubSystem(flags);
        started = false;
    }
    // What SDL keeps for this thread (its error text) goes with it: SDL frees it by itself only
    // for threads it made.
    SDL_TLSCleanup();
    return started;
}

bool SdlStart::Begin(uint32_t flags, std::function<bool()> then, std::function<void()> takeBack)
{
    Starts& starts = GetStarts();
    std::lock_guard guard(starts.lock);
    if (run || starts.latest.Wait(0) == AnswerOnThread::State::Pending) {
        return false;
    }
    run = std::make_shared<Run>(flags, std::move(then), std::move(takeBack));
    starts.latest = run->answer;
    run->answer.AskSoon([held = run] { return held->Perform(); });
    return true;
}

SdlStart::State SdlStart::Wait(uint32_t ms) const
{
    if (!run) {
        return State::NotBegun;
    }
    switch (run->answer.Wait(ms)) {
    case AnswerOnThread::State::Yes: return State::Started;
    case AnswerOnThread::State::No: return State::Failed;
    default: return State::Starting;
    }
}

bool SdlStart::GiveUp()
{
    if (!run) {
        return false;
    }
    std::lock_guard guard(run->lock);
    if (run->settled) {
        return false;
    }
    run->givenUp = true;
    return true;
}

std::string SdlStart::Failure() const
{
    if (!run) {
        return {};
    }
    std::lock_guard guard(run->lock);
    return run->failure;
}

bool StartSdlSubsystems(uint32_t flags, std::string* failure, const std::function<bool()>& then,
                        const std::function<void()>& takeBack)
{
    std::string why;
    SdlStart start;
    SdlStart::State state = SdlStart::State::Failed;
    if (!start.Begin(flags, then, takeBack)) {
        why = "an earlier start has not ended";
    } else {
        state = start.Wait(kSdlStartBoundSeconds * 1000);
        if (state == SdlStart::State::Starting && start.GiveUp()) {
            why = "no answer within " + std::to_string(kSdlStartBoundSeconds) + " seconds";
        } else {
            // Settled, so its answer is only being told.
            while (state == SdlStart::State::Starting) {
                state = start.Wait(std::numeric_limits<uint32_t>::max());
            }
            why = start.Failure();
        }
    }
    if (failure && state != SdlStart::State::Started) {
        *failure = why;
    }
    return state == SdlStart::State::Started;
}

}  // namespace platform
