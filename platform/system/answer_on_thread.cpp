/*
 * Runs one yes-or-no function, on a detached thread or the calling one, and lets any thread wait
 * for its answer with a timeout. Shared keeps the state under a mutex and a condition variable.
 * Begin moves the state from NotAsked to Pending, so a second ask is ignored, and Answer stores
 * Yes or No and wakes the waiters. The thread holds its own reference to Shared, so the object may
 * be destroyed while a question still runs. A thread-local pointer marks which Shared the current
 * thread is answering.
 */
#include "platform/system/answer_on_thread.h"

#include <pthread.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

namespace platform {

struct AnswerOnThread::Shared {
    mutable std::mutex lock;
    mutable std::condition_variable answered;
    State state = State::NotAsked;
    std::chrono::steady_clock::time_point asked;

    // False when a question was asked already.
    bool Begin()
    {
        std::lock_guard guard(lock);
        if (state != State::NotAsked) {
            return false;
        }
        state = State::Pending;
        asked = std::chrono::steady_clock::now();
        return true;
    }

    // What the question holds goes before its answer is told, so that whoever waits for the
    // answer finds the question's hold on anything released.
    void Answer(Question& question)
    {
        const bool yes = question();
        question = nullptr;
        std::lock_guard guard(lock);
        state = yes ? State::Yes : State::No;
        answered.notify_all();
    }
};

namespace {

// The question being asked on this thread, if any.
thread_local const void* asking = nullptr;

}  // namespace

// False, the question left as it was, when no thread can be had.
bool AnswerOnThread::AskOnItsThread(const std::shared_ptr<Shared>& shared, Question& question)
{
    // The question is moved into a shared holder that the lambda copies. When std::thread throws
    // std::system_error, the question can then still be moved back to the caller.
    auto held = std::make_shared<Question>(std::move(question));
    try {
        std::thread([shared, held] {
            pthread_setname_np(pthread_self(), kQuestionThreadName);
            asking = shared.get();
            shared->Answer(*held);
            asking = nullptr;
        }).detach();
    } catch (const std::system_error&) {
        question = std::move(*held);
        return false;
    }
    return true;
}

void AnswerOnThread::AskOnThisThread(const std::shared_ptr<Shared>& shared, Question& question)
{
    // The outer value is saved, so a question asked here from inside another question's run
    // restores that marker afterwards.
    const void* outer = std::exchange(asking, shared.get());
    shared->Answer(question);
    asking = outer;
}

AnswerOnThread::AnswerOnThread() : shared(std::make_shared<Shared>()) {}

bool AnswerOnThread::Ask(Question question)
{
    if (!shared->Begin() || AskOnItsThread(shared, question)) {
        return true;
    }
    // Begin set Pending but no thread was made, so the state goes back to NotAsked and a later Ask
    // may try again.
    std::lock_guard guard(shared->lock);
    shared->state = State::NotAsked;
    return false;
}

void AnswerOnThread::AskSoon(Question question)
{
    if (shared->Begin() && !AskOnItsThread(shared, question)) {
        AskOnThisThread(shared, question);
    }
}

void AnswerOnThread::AskHere(Question question)
{
    if (shared->Begin()) {
        AskOnThisThread(shared, question);
    }
}

AnswerOnThread::State AnswerOnThread::Wait(uint32_t ms) const
{
    std::unique_lock guard(shared->lock);
    shared->answered.wait_for(guard, std::chrono::milliseconds(ms), [this] { return shared->state != State::Pending; });
    return shared->state;
}

uint32_t AnswerOnThread::PendingMs() const
{
    std::lock_guard guard(shared->lock);
    if (shared->state != State::Pending) {
        return 0;
    }
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - shared->asked).count();
    // Clamped to the uint32_t maximum, about 49.7 days in milliseconds, so a very long wait never
    // wraps.
    return static_cast<uint32_t>(std::min<int64_t>(ms, std::numeric_limits<uint32_t>::max()));
}

bool AnswerOnThread::OnItsThread() const
{
    return asking == shared.get();
}

}  // namespace platform
