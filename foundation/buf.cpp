#include "foundation/buf.h"

#include <cstdlib>
#include <cstring>

bool cBuf::Allocate(uint32_t n)
{
    Free();
    if (n == 0) {
        return false;
    }
    // The slack for the alignment is added in size_t, so no request can wrap to a short block.
    raw = std::malloc(size_t{n} + 7);
    if (!raw) {
        return false;
    }
    uintptr_t aligned = (reinterpret_cast<uintptr_t>(raw) + 7) & ~uintptr_t{7};
    data = reinterpret_cast<void*>(aligned);
    std::memset(data, 0, n);
    size = n;
    return true;
}

void cBuf::Free()
{
    std::free(raw);
    raw = nullptr;
    data = nullptr;
    size = 0;
}
