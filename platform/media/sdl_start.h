#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace platform {

// How long a start of SDL may take before the program goes on without it. Starting any part of
// SDL first logs into the session bus, and a bus that takes the connection and never answers
// holds that login for ever; the libraries behind the sound device can be as slow.
inline constexpr int kSdlStartBoundSeconds = 5;

// Starts SDL subsystems (SDL_INIT_* flags) without SDL's own handlers for SIGINT and SIGTERM,
// which would only queue a quit event nobody reads and so keep the program from ending when it
// is asked to; the default actions stay. Then runs then, when given, the first use of what
// started (opening a device), whose false takes the subsystems back.
//
// All of it runs on a thread of its own, waited for up to the bound. True when it succeeded in
// time; false when it failed or did not end in time, with why in failure (when not null). A
// start that did not end in time is left to end by itself, and when it ends with success at last,
// takeBack (when given) undoes what then made, and the subsystems are taken back: the caller has
// gone on without them. Until it has ended, SDL is not to be called: every start meanwhile fails
// at once. Main thread.
bool StartSdlSubsystems(uint32_t flags, std::string* failure = nullptr, const std::function<bool()>& then = {},
                        const std::function<void()>& takeBack = {});

}  // namespace platform
