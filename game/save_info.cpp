#include "game/save_info.h"

cSaveInfo::cSaveInfo()
{
    thumbnail.Create(3, kThumbnailWidth, kThumbnailHeight);
}

// Slot files are not built yet: headers are neither written nor read, and no date is taken.
bool cSaveInfo::Write(cStream&) const
{
    return false;
}

bool cSaveInfo::Read(cStream&)
{
    return false;
}

void cSaveInfo::SetDate() {}
