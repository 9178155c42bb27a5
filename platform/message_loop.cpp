/*
 * Holds one process-wide queue of posted messages and a pending quit kept beside it. Peeks, gets
 * and waits first handle pending window events, then read the queue's front. The quit comes out
 * only once the queue is empty, so messages posted before or after PostQuitMessage are still
 * delivered first.
 */
#include "platform/message_loop.h"

#include "platform/app.h"
#include "platform/window_host.h"

#include <deque>

namespace platform {

namespace {

std::deque<Message> queue;
uint64_t emptyPeeks = 0;
bool quitPosted = false;
int32_t quitCode = 0;

// Builds the quit message with window 0 and the exit code as wparam. It clears quitPosted only
// when the message is removed, so a peek leaves the quit pending.
bool TakeFront(Message& message, bool remove)
{
    if (!queue.empty()) {
        message = queue.front();
        if (remove) {
            queue.pop_front();
        }
        return true;
    }
    if (quitPosted) {
        message = Message{0, kWmQuit, static_cast<WParam>(quitCode), 0};
        if (remove) {
            quitPosted = false;
        }
        return true;
    }
    return false;
}

}  // namespace

bool PostMessage(WindowId window, uint32_t message, WParam wparam, LParam lparam)
{
    // Window 0 is queued without a check, and DispatchMessage returns 0 for it.
    if (window != 0 && !IsWindow(window)) {
        return false;
    }
    queue.push_back(Message{window, message, wparam, lparam});
    return true;
}

void PostQuitMessage(int32_t exitCode)
{
    quitPosted = true;
    quitCode = exitCode;
}

bool PeekMessage(Message& message, bool remove)
{
    ProcessWindowEvents(false);
    if (TakeFront(message, remove)) {
        return true;
    }
    ++emptyPeeks;
    return false;
}

uint64_t CountEmptyPeeks()
{
    return emptyPeeks;
}

bool GetMessage(Message& message)
{
    ProcessWindowEvents(false);
    while (!TakeFront(message, true)) {
        ProcessWindowEvents(true);
    }
    return message.message != kWmQuit;
}

void WaitMessage()
{
    ProcessWindowEvents(false);
    while (queue.empty() && !quitPosted) {
        ProcessWindowEvents(true);
    }
}

LResult DispatchMessage(const Message& message)
{
    if (message.window == 0) {
        return 0;
    }
    return SendMessage(message.window, message.message, message.wparam, message.lparam);
}

void RemoveQueuedMessages(WindowId window)
{
    std::erase_if(queue, [window](const Message& m) { return m.window == window; });
}

}  // namespace platform
