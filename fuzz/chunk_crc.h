#pragma once
// A fuzzer cannot guess CRC-32s, so the PNG and MNG targets give every chunk after the 8-byte
// signature its right CRC before decoding: the inputs then reach the decoders, not just the
// CRC check. A length that runs past the end stops the fixing there.
#include "graphics/decoders/chunk_loader_xng.h"

#include <cstdint>
#include <vector>

inline void FixChunkCrcs(std::vector<uint8_t>& bytes)
{
    size_t at = 8;
    while (at + 12 <= bytes.size()) {
        const uint8_t* p = &bytes[at];
        const uint64_t n = uint64_t(p[0]) << 24 | uint64_t(p[1]) << 16 | uint64_t(p[2]) << 8 | p[3];
        if (n > bytes.size() - at - 12) {
            return;
        }
        const uint32_t crc = Crc32(GetCrcTables(), &bytes[at + 4], size_t(n) + 4);
        for (int k = 0; k < 4; ++k) {
            bytes[at + 8 + size_t(n) + size_t(k)] = uint8_t(crc >> (24 - 8 * k));
        }
        at += 12 + size_t(n);
    }
}
