#pragma once
#include <memory>

namespace platform {
class Event;
}

// Owner of one event; GetHandle is null when none is held. Events here live inside the process:
// there are no named ones.
class cAPI_Event {
public:
    cAPI_Event();
    ~cAPI_Event();
    cAPI_Event(const cAPI_Event&) = delete;
    cAPI_Event& operator=(const cAPI_Event&) = delete;

    // Closes a held event, then makes a new one; false (holding none) for a non-null name.
    bool Create(bool manualReset, bool initiallySet, const char* name);
    bool Set();
    bool Reset();
    platform::Event* GetHandle() const { return handle.get(); }
    void Close();

private:
    std::unique_ptr<platform::Event> handle;
};
