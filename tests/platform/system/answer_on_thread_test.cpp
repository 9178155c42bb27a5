#include "platform/system/answer_on_thread.h"

#include "platform/system/event.h"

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

// A question is pending for as long as it takes.
TEST(AnswerOnThread, PendingUntilItEnds)
{
    AnswerOnThread answer;
    platform::Event release(true, false);
    ASSERT_TRUE(answer.Ask([&release] {
        release.Wait(kLongMs);
        return false;
    }));
    EXPECT_EQ(answer.Wait(20), State::Pending);
    EXPECT_GE(answer.PendingMs(), 20u);
    release.Set();
    EXPECT_EQ(answer.Wait(kLongMs), State::No);
    EXPECT_EQ(answer.PendingMs(), 0u);
}

// What a question holds is let go before its answer is told, so whoever has the answer finds
// the hold gone. The hold's release is held up until the test has looked at the answer, which
// must not be told by then.
TEST(AnswerOnThread, ItsHoldGoesBeforeItsAnswerIsTold)
{
    struct Hold {
        std::atomic<bool> releasing{false};
        platform::Event looked{true, false};
    } hold;
    struct Holder {
        explicit Holder(Hold& hold) : hold(&hold) {}
        Holder(const Holder&) = delete;
        Holder& operator=(const Holder&) = delete;
        ~Holder()
        {
            hold->releasing = true;
            hold->looked.Wait(kLongMs);
        }
        Hold* hold;
    };
    AnswerOnThread answer;
    ASSERT_TRUE(answer.Ask([holder = std::make_shared<Holder>(hold)] { return holder != nullptr; }));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kLongMs);
    while (!hold.releasing && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_TRUE(hold.releasing);
    EXPECT_EQ(answer.Wait(0), State::Pending) << "told while the question's hold was still being released";
    hold.looked.Set();
    EXPECT_EQ(answer.Wait(kLongMs), State::Yes);
}

// The question is moved to its thread, never copied: what it holds is held there alone, and its
// last holder lets it go there.
TEST(AnswerOnThread, QuestionIsNeverCopied)
{
    struct Counted {
        explicit Counted(std::atomic<int>& copies) : copies(&copies) {}
        Counted(const Counted& other) : copies(other.copies) { ++*copies; }
        Counted(Counted&&) = default;
        std::atomic<int>* copies;
    };
    for (const bool soon : {false, true}) {
        std::atomic<int> copies{0};
        AnswerOnThread answer;
        AnswerOnThread::Question question = [counted = Counted(copies)] { return counted.copies != nullptr; };
        ASSERT_EQ(copies, 0) << soon;
        if (soon) {
            answer.AskSoon(std::move(question));
        } else {
            ASSERT_TRUE(answer.Ask(std::move(question)));
        }
        EXPECT_EQ(answer.Wait(kLongMs), State::Yes) << soon;
        EXPECT_EQ(copies, 0) << soon;
    }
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
