#pragma once
#include <cstdint>
#include <new>
#include <stdexcept>

// What the decoders may allocate for one file: the images it yields (every frame of an
// animation, every layer of a layered file) plus the working buffers of the image being
// decoded. Real game files stay far below it; a small hostile file that declares huge pictures
// fails instead of taking gigabytes.
class cDecodeBudget {
public:
    static constexpr uint64_t kMaxBytes = uint64_t{1} << 30;

    // Counts an image's pixel bytes as held from now on; false, counting nothing, when they
    // would pass the bound.
    bool Keep(uint64_t bytes)
    {
        if (!Fits(bytes)) {
            return false;
        }
        kept += bytes;
        return true;
    }
    // Whether working buffers of this many bytes fit beside what is held.
    bool Fits(uint64_t bytes) const { return bytes <= kMaxBytes - kept; }

private:
    uint64_t kept = 0;
};

// Runs one decoding step; memory that cannot be had fails it instead of throwing.
template <class Step>
bool DecodeWithoutThrowing(Step&& step) noexcept
{
    try {
        return step();
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const std::length_error&) {
        return false;
    }
}
