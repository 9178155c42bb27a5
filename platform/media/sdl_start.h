#pragma once
#include <cstdint>

namespace platform {

// Starts SDL subsystems (SDL_INIT_* flags) without SDL's own handlers for SIGINT and SIGTERM,
// which would only queue a quit event nobody reads and so keep the program from ending when it
// is asked to; the default actions stay. False when SDL cannot start them.
bool StartSdlSubsystems(uint32_t flags);

}  // namespace platform
