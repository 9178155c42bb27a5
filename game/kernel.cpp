#include "game/kernel.h"

// Slot files are not written by this program yet, so there is never a quick save to offer.
bool cKernel::HasQuickSave()
{
    return false;
}
