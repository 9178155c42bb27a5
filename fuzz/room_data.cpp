#include "game/extras/kernel_room_data.h"

#include <cstddef>
#include <cstdint>

// The bytes as each of the extras rooms' data files: a CG page, the replay list, the view list.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ReadCgPage(data, size);
    ReadReplayList(data, size);
    ReadViewList(data, size);
    return 0;
}
