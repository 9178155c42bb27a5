/*
 * Keeps the main thread's posted messages in a deque and a quit request in a separate flag, so the
 * quit is handed out only once nothing else matches. PeekMessage, GetMessage and WaitMessage each
 * first let pending window events run without waiting, which may post more messages, and then read
 * the queue through Take. GetMessage and WaitMessage then wait on window events until something
 * arrives.
 */
#include "platform/windows/message_loop.h"

#include "platform/windows/app.h"
#include "platform/windows/window_host.h"

#include <algorithm>
#include <deque>

namespace platform {

namespace {

std::deque<Message> queue;
uint64_t emptyPeeks = 0;
bool quitPosted = false;
// Only one quit is remembered: a second PostQuitMessage just replaces the exit code.
int32_t quitCode = 0;

// The queued message at, else the quit request when one is posted.
bool Take(std::deque<Message>::iterator at, Message& message, bool remove)
{
    if (at != queue.end()) {
        message = *at;
        if (remove) {
            queue.erase(at);
        }
        return true;
    }
    if (quitPosted) {
        // The quit is built on demand with window 0, so DispatchMessage hands it to no procedure.
        message = Message{0, kWmQuit, static_cast<WParam>(quitCode), 0};
        if (remove) {
            quitPosted = false;
        }
        return true;
    }
    return false;
}

bool TakeFront(Message& message, bool remove)
{
    return Take(queue.begin(), message, remove);
}

}  // namespace

bool PostMessage(WindowId window, uint32_t message, WParam wparam, LParam lparam)
{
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
    // Only unfiltered peeks count, and only when there is no quit either.
    ++emptyPeeks;
    return false;
}

bool PeekMessage(Message& message, uint32_t first, uint32_t last, bool remove)
{
    ProcessWindowEvents(false);
    auto found = std::find_if(queue.begin(), queue.end(),
                              [first, last](const Message& m) { return m.message >= first && m.message <= last; });
    return Take(found, message, remove);
}

uint64_t CountEmptyPeeks()
{
    return emptyPeeks;
}

bool GetMessage(Message& message)
{
    ProcessWindowEvents(false);
    // Each pass waits for window events, whose handlers may post messages or the quit.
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
    // Thread messages and the quit message carry window 0.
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
