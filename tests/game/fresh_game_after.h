#pragma once
#include "game/kernel/kernel_system.h"

// The game as a fresh program has it once the guard goes, through the engine's own new game: no
// chapter, local value, message, backlog entry, sound or scene is left of what the test played.
class FreshGameAfter {
public:
    FreshGameAfter() = default;
    ~FreshGameAfter() { cKernelSystem::Instance()->Reset(""); }
    FreshGameAfter(const FreshGameAfter&) = delete;
    FreshGameAfter& operator=(const FreshGameAfter&) = delete;
};
