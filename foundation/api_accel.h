#pragma once
#include "platform/windows/accelerator.h"

#include <cstddef>

// A keyboard table owning its platform table.
class cAPI_Accel {
public:
    cAPI_Accel() = default;
    ~cAPI_Accel();
    cAPI_Accel(const cAPI_Accel&) = delete;
    cAPI_Accel& operator=(const cAPI_Accel&) = delete;

    // bytes / 6 records; replaces a table held. True when a table was made.
    bool Create(const platform::Accel* records, size_t bytes);
    void Destroy();
    // False without a table; else whether the table turned the message into a command.
    bool Translate(platform::WindowId window, const platform::Message& message) const;

private:
    platform::AccelId handle = 0;
};
