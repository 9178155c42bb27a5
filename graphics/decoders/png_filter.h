#pragma once
#include <cstddef>
#include <cstdint>

// The PNG predictor: whichever of left (a), above (b) and upper-left (c) is nearest to
// a + b - c, preferring a, then b.
inline uint8_t PaethPredictor(int a, int b, int c)
{
    int pa = b - c;
    int pb = a - c;
    int pc = pa + pb;
    pa = pa < 0 ? -pa : pa;
    pb = pb < 0 ? -pb : pb;
    pc = pc < 0 ? -pc : pc;
    if (pa <= pb && pa <= pc) {
        return uint8_t(a);
    }
    return uint8_t(pb <= pc ? b : c);
}

// Undoes one row's filter (0 none, 1 sub, 2 up, 3 average, 4 Paeth; any other type counts as
// none). out and filtered may be the same buffer; previous is the row above, already
// un-filtered (all zero for the first row), and never the same buffer as out.
// bpp is the distance in bytes to the corresponding byte of the pixel on the left (at least 1).
void UnfilterRow(uint8_t type, uint8_t* out, const uint8_t* filtered, const uint8_t* previous, size_t bpp,
                 size_t length);
