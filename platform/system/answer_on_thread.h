#pragma once
#include <cstdint>
#include <functional>
#include <memory>

// A yes-or-no question that may take long, or never end (a library's start, a sound output that
// is asked to open), asked once on a thread of its own: whoever needs the answer waits for it in
// short steps, keeps the program answering between them, and gives up on it when it takes too
// long. The thread is never joined and holds the question until it ends, with whatever the
// question holds: a question that never ends keeps only its own thread, and the process still
// ends. The question is moved there, never copied, and let go before its answer is told, so
// that whoever has the answer finds what it held let go. Any thread may ask and wait.
namespace platform {

// The name of a question's own thread, as the system's tools show threads.
inline constexpr char kQuestionThreadName[] = "question";

class AnswerOnThread {
public:
    enum class State { NotAsked, Pending, Yes, No };
    using Question = std::function<bool()>;

    AnswerOnThread();

    // Asks on a new thread unless a question was asked already; false when no thread could be
    // had (nothing is asked then).
    bool Ask(Question question);
    // Asks on a new thread, or on the calling thread, to the question's end, when no thread can
    // be had; unless a question was asked already.
    void AskSoon(Question question);
    // Asks on the calling thread, to the question's end, unless a question was asked already.
    void AskHere(Question question);
    // Waits up to ms for the answer and returns the state then; NotAsked at once when no
    // question was asked.
    State Wait(uint32_t ms) const;
    // How long the question has been pending, in milliseconds; 0 when it is not.
    uint32_t PendingMs() const;
    // Whether the calling thread is the one the question is asked on (while it is asked).
    bool OnItsThread() const;

private:
    struct Shared;
    static bool AskOnItsThread(const std::shared_ptr<Shared>& shared, Question& question);
    static void AskOnThisThread(const std::shared_ptr<Shared>& shared, Question& question);

    std::shared_ptr<Shared> shared;  // the asking thread holds it too, until its question ends
};

}  // namespace platform
