#include "platform/media/sdl_start.h"

#include <SDL.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

namespace platform {

namespace {

// One start at a time, and none while a start that was given up still runs. Never destroyed: a
// start given up may still run while the program ends.
struct Starts {
    std::mutex lock;
    std::condition_variable ended;
    bool running = false;
};

Starts& GetStarts()
{
    static Starts* starts = new Starts;
    return *starts;
}

// One start, shared by its caller and its thread; the fields below the functions are guarded by
// the starts' lock.
struct Start {
    Start(uint32_t flags, std::function<bool()> then, std::function<void()> takeBack)
        : flags(flags), then(std::move(then)), takeBack(std::move(takeBack))
    {
    }

    const uint32_t flags;
    const std::function<bool()> then;
    const std::function<void()> takeBack;
    bool abandoned = false;  // the caller went on without it
    bool ended = false;
    bool started = false;
    std::string failure;
};

void SetFailure(std::string* failure, std::string text)
{
    if (failure) {
        *failure = std::move(text);
    }
}

// SDL keeps its error text per thread: it is read here, on the thread that failed.
bool Run(const Start& start, std::string& failure)
{
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(start.flags) != 0) {
        failure = SDL_GetError();
        return false;
    }
    if (start.then && !start.then()) {
        failure = SDL_GetError();
        SDL_QuitSubSystem(start.flags);
        return false;
    }
    return true;
}

void Finish(const std::shared_ptr<Start>& start)
{
    std::string failure;
    const bool started = Run(*start, failure);
    Starts& starts = GetStarts();
    {
        std::unique_lock guard(starts.lock);
        if (started && start->abandoned) {
            // Still running, so no other start comes in between.
            guard.unlock();
            if (start->takeBack) {
                start->takeBack();
            }
            SDL_QuitSubSystem(start->flags);
            guard.lock();
        }
        start->started = started;
        start->failure = std::move(failure);
        start->ended = true;
        starts.running = false;
        starts.ended.notify_all();
    }
    // What SDL keeps for this thread (its error text) goes with it: SDL frees it by itself only
    // for threads it made.
    SDL_TLSCleanup();
}

}  // namespace

bool StartSdlSubsystems(uint32_t flags, std::string* failure, const std::function<bool()>& then,
                        const std::function<void()>& takeBack)
{
    Starts& starts = GetStarts();
    std::unique_lock guard(starts.lock);
    if (starts.running) {
        SetFailure(failure, "an earlier start has not ended");
        return false;
    }
    starts.running = true;
    auto start = std::make_shared<Start>(flags, then, takeBack);
    try {
        std::thread([start] { Finish(start); }).detach();
    } catch (const std::system_error&) {
        // Without a thread the start runs here, as long as it takes.
        guard.unlock();
        Finish(start);
        guard.lock();
    }
    if (!starts.ended.wait_for(guard, std::chrono::seconds(kSdlStartBoundSeconds), [&start] { return start->ended; })) {
        start->abandoned = true;
        SetFailure(failure, "no answer within " + std::to_string(kSdlStartBoundSeconds) + " seconds");
        return false;
    }
    if (!start->started) {
        SetFailure(failure, start->failure);
    }
    return start->started;
}

}  // namespace platform
