#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace platform {

// How long a start of SDL may take before the program goes on without it. Starting any part of
// SDL first logs into the session bus, and a bus that takes the connection and never answers
// holds that login for ever; the libraries behind the sound device can be as slow.
inline constexpr int kSdlStartBoundSeconds = 5;

// One start of SDL subsystems (SDL_INIT_* flags) without SDL's own handlers for SIGINT and
// SIGTERM, which would only queue a quit event nobody reads and so keep the program from ending
// when it is asked to; the default actions stay. Then runs then, when given, the first use of
// what started (opening a device), whose false takes the subsystems back. All of it runs on a
// thread of its own (on the caller's, to its end, when no thread can be had), with the sound
// libraries' complaints switched off first (quiet_errors.h) when the sound part starts. One start at a
// time: until a start has ended, SDL is not to be called, and no other start begins. Main
// thread.
class SdlStart {
public:
    enum class State { NotBegun, Starting, Started, Failed };

    // False, beginning nothing, when this object has begun a start already, or while an earlier
    // start, this object's or another's, has not ended.
    bool Begin(uint32_t flags, std::function<bool()> then = {}, std::function<void()> takeBack = {});
    // Waits up to ms for the start's end and tells where it stands then.
    State Wait(uint32_t ms) const;
    // Goes on without a start that has not ended: when it succeeds at last, takeBack (when
    // given) undoes what then made, and the subsystems are taken back. False when it was too
    // late for that: the start is ending, and Wait tells how it ended as soon as it has.
    bool GiveUp();
    // Why a start failed, once it has.
    std::string Failure() const;

private:
    struct Run;
    std::shared_ptr<Run> run;  // its thread holds it too, until the start ends
};

// A start waited for up to the bound and given up past it. True when it succeeded in time; false
// when it failed, did not end in time, or could not begin, with why in failure (when not null).
bool StartSdlSubsystems(uint32_t flags, std::string* failure = nullptr, const std::function<bool()>& then = {},
                        const std::function<void()>& takeBack = {});

}  // namespace platform
