/*
 * Wraps one platform accelerator table. Create replaces any table that is held, Destroy frees it
 * and zeroes the handle, and Translate uses the table only while one is held.
 */
#include "foundation/api_accel.h"

cAPI_Accel::~cAPI_Accel()
{
    Destroy();
}

bool cAPI_Accel::Create(const platform::Accel* records, size_t bytes)
{
    Destroy();
    size_t count = bytes / sizeof(platform::Accel);
    // A count above 65536 is refused before it is narrowed to int.
    if (count > 0x10000) {
        return false;
    }
    handle = platform::CreateAcceleratorTable(records, static_cast<int>(count));
    return handle != 0;
}

void cAPI_Accel::Destroy()
{
    if (handle != 0) {
        platform::DestroyAcceleratorTable(handle);
        handle = 0;
    }
}

bool cAPI_Accel::Translate(platform::WindowId window, const platform::Message& message) const
{
    return handle != 0 && platform::TranslateAccelerator(window, handle, message);
}
