#include "platform/media/sdl_start.h"

#include <SDL.h>

namespace platform {

bool StartSdlSubsystems(uint32_t flags)
{
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    return SDL_InitSubSystem(flags) == 0;
}

}  // namespace platform
