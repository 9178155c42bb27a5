#pragma once
#include <mutex>

// A critical section: re-entrant for the thread that holds it, which sound buffers rely on
// (creating a buffer releases the old one under the section it already holds).
class cAPI_Section {
public:
    cAPI_Section() = default;
    cAPI_Section(const cAPI_Section&) = delete;
    cAPI_Section& operator=(const cAPI_Section&) = delete;

    void Enter() { mutex.lock(); }
    void Leave() { mutex.unlock(); }

private:
    std::recursive_mutex mutex;
};

// Holds a section for its own lifetime.
class cAPI_Lock {
public:
    explicit cAPI_Lock(cAPI_Section* section) : section(section) { section->Enter(); }
    ~cAPI_Lock() { section->Leave(); }
    cAPI_Lock(const cAPI_Lock&) = delete;
    cAPI_Lock& operator=(const cAPI_Lock&) = delete;

private:
    cAPI_Section* section;
};
