/*
 * Holds at most one in-process event through a unique_ptr. Create replaces the event, and Set and
 * Reset answer false instead of acting when none is held.
 */
#include "foundation/api_event.h"

#include "platform/system/event.h"

cAPI_Event::cAPI_Event() = default;

cAPI_Event::~cAPI_Event() = default;

bool cAPI_Event::Create(bool manualReset, bool initiallySet, const char* name)
{
    Close();
    if (name) {
        return false;
    }
    handle = std::make_unique<platform::Event>(manualReset, initiallySet);
    return true;
}

bool cAPI_Event::Set()
{
    if (!handle) {
        return false;
    }
    handle->Set();
    return true;
}

bool cAPI_Event::Reset()
{
    if (!handle) {
        return false;
    }
    handle->Reset();
    return true;
}

void cAPI_Event::Close()
{
    handle.reset();
}
