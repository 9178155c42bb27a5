#include "game/kernel_sound.h"

// Nothing plays through the kernel yet, so there is nothing to adjust.
void cKernelSound::Update() {}
void cKernelSound::ApplyVolumes() {}
