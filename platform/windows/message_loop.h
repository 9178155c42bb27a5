#pragma once
#include "platform/windows/message.h"

// The main thread's message queue. Input from the windows and posted messages wait in it in
// arrival order; messages that are sent (creation, painting, sizing, activation) reach the
// window procedure at once instead, also from inside PeekMessage and GetMessage while they let
// the windows' events run. A quit request is seen only once the queue holds nothing else.
namespace platform {

// Queues a message for a live window, or with window 0 for the thread itself.
bool PostMessage(WindowId window, uint32_t message, WParam wparam, LParam lparam);
void PostQuitMessage(int32_t exitCode);

// Lets pending window events run, then looks at the front of the queue without waiting.
bool PeekMessage(Message& message, bool remove);
// The same for the first queued message from first to last (message numbers) only, the others
// left in their places; the quit request comes once none of them is queued, as with no filter.
bool PeekMessage(Message& message, uint32_t first, uint32_t last, bool remove);
// How many times PeekMessage has found the queue empty: each time, whoever takes the messages
// has taken every one queued before. Input scripts pace their steps by it.
uint64_t CountEmptyPeeks();
// Waits for a message and removes it; false when it is kWmQuit.
bool GetMessage(Message& message);
// Waits until the queue holds a message.
void WaitMessage();
// Hands a queued message to its window's procedure; 0 when the window is gone.
LResult DispatchMessage(const Message& message);

// Forgets what is queued for a window that is being destroyed.
void RemoveQueuedMessages(WindowId window);

}  // namespace platform
