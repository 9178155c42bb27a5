#include "foundation/save.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    cStream in(const_cast<uint8_t*>(data), static_cast<uint32_t>(size));
    cSave root;
    // Whatever the reader accepts lies within the format's limits, so it must write back.
    if (root.Load(in)) {
        cStream out;
        root.SetLoading(false);
        if (!root.Save(out)) {
            abort();
        }
    }
    return 0;
}
