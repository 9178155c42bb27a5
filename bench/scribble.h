#pragma once
#include <cstddef>
#include <cstdint>

// Pixel bytes for benchmarks: a spread of values in which every alpha from 0 to 255 occurs, so
// no all-opaque or all-transparent shortcut decides a timing. The same seed gives the same bytes.
inline void Scribble(uint8_t* p, size_t n, uint32_t seed)
{
    uint32_t x = seed;
    for (size_t i = 0; i < n; ++i) {
        x = x * 1664525u + 1013904223u;
        p[i] = uint8_t(x >> 24);
    }
}
