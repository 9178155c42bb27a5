#include "platform/media/answer_on_thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace {

using namespace std::chrono_literals;
using platform::AnswerOnThread;
using State = AnswerOnThread::State;

// Far longer than any question here takes, so that a question that never ends fails its test.
constexpr uint32_t kLongMs = 60000;

TEST(AnswerOnThread, AnswersOnceOnAThreadOfItsOwn)
{
    AnswerOnThread answer;
    EXPECT_EQ(answer.Wait(0), State::NotAsked);
    std::atomic<int> asked{0};
    std::thread::id askedOn;
    bool onItsThread = false;
    ASSERT_TRUE(answer.Ask([&] {
        ++asked;
        askedOn = std::this_thread::get_id();
        onItsThread = answer.OnItsThread();
        return true;
    }));
    EXPECT_TRUE(answer.Ask([&] {
        ++asked;
        return false;
    }));
    EXPECT_EQ(answer.Wait(kLongMs), State::Yes);
    EXPECT_EQ(asked, 1);
    EXPECT_NE(askedOn, std::this_thread::get_id());
    EXPECT_TRUE(onItsThread);
    EXPECT_FALSE(answer.OnItsThread());
}

TEST(AnswerOnThread, AskedHereIsAnsweredBeforeTheCallReturns)
{
    AnswerOnThread answer;
    bool onItsThread = false;
    answer.AskHere([&] {
        onItsThread = answer.OnItsThread();
        return false;
    });
    EXPECT_EQ(answer.Wait(0), State::No);
    EXPECT_TRUE(onItsThread);
    EXPECT_FALSE(answer.OnItsThread());
}

// A question is pending for as long as it takes, and what it holds is released before its
// answer is told.
TEST(AnswerOnThread, PendingUntilItEndsAndItsHoldGoesFirst)
{
    AnswerOnThread answer;
    std::atomic<bool> released{false};
    auto held = std::make_shared<int>(0);
    const std::weak_ptr<int> watched = held;
    ASSERT_TRUE(answer.Ask([held = std::move(held), &released] {
        while (!released) {
            std::this_thread::sleep_for(1ms);
        }
        return false;
    }));
    EXPECT_EQ(answer.Wait(20), State::Pending);
    EXPECT_GE(answer.PendingMs(), 20u);
    released = true;
    EXPECT_EQ(answer.Wait(kLongMs), State::No);
    EXPECT_TRUE(watched.expired());
    EXPECT_EQ(answer.PendingMs(), 0u);
}

// Its asker may go while the question is pending: the question keeps what it holds, and ends on
// its thread.
TEST(AnswerOnThread, QuestionOutlivesItsAsker)
{
    const auto released = std::make_shared<std::atomic<bool>>(false);
    auto held = std::make_shared<int>(0);
    const std::weak_ptr<int> watched = held;
    {
        AnswerOnThread answer;
        ASSERT_TRUE(answer.Ask([held = std::move(held), released] {
            while (!*released) {
                std::this_thread::sleep_for(1ms);
            }
            return true;
        }));
        EXPECT_EQ(answer.Wait(0), State::Pending);
    }
    EXPECT_FALSE(watched.expired());
    *released = true;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kLongMs);
    while (!watched.expired() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_TRUE(watched.expired());
}

}  // namespace
