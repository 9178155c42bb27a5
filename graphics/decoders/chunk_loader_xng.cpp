/*
 * Reads PNG- and MNG-style chunks from a stream and checks each against its CRC-32. BuildCrcTables
 * fills the byte-wise table and seven derived rows once, on the first GetCrcTables call, and Crc32
 * uses them to fold in eight bytes per step. ReadChunk reads the length, type, data and CRC into a
 * buffer that grows but never shrinks. NextChunk clears the type first, so a failed read reports
 * 0. SkipTo calls NextChunk until a type matches or an end chunk is reached.
 */
#include "graphics/decoders/chunk_loader_xng.h"

#include "foundation/stream.h"

#include <cstring>
#include <new>

namespace {

CrcTables BuildCrcTables()
{
    CrcTables tables;
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k) {
            // Reflected shift: the low bit decides whether the polynomial is XORed in after
            // shifting right.
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        }
        tables.row[0][i] = c;
    }
    // row[k][i]: the CRC register after byte i followed by k zero bytes.
    for (int k = 1; k < 8; ++k) {
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = tables.row[k - 1][i];
            // Each row extends the one above by one zero byte: the low byte is looked up in row 0
            // and the rest is shifted down.
            tables.row[k][i] = tables.row[0][c & 0xFF] ^ (c >> 8);
        }
    }
    return tables;
}

}  // namespace

const CrcTables& GetCrcTables()
{
    static const CrcTables tables = BuildCrcTables();
    return tables;
}

uint32_t Crc32(const CrcTables& tables, const void* bytes, size_t n)
{
    const uint8_t* p = static_cast<const uint8_t*>(bytes);
    const auto& t = tables.row;
    uint32_t crc = 0xFFFFFFFFu;
    for (; n >= 8; n -= 8, p += 8) {
        // Little-endian assembly of the first four bytes, matching the register's bit order.
        uint32_t lo = crc ^ (uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
        // XOR is linear, so the eight byte contributions combine. The first byte still has seven
        // bytes to pass through, hence row 7, down to row 0 for the last byte.
        crc = t[7][lo & 0xFF] ^ t[6][(lo >> 8) & 0xFF] ^ t[5][(lo >> 16) & 0xFF] ^ t[4][lo >> 24] ^ t[3][p[4]] ^
              t[2][p[5]] ^ t[1][p[6]] ^ t[0][p[7]];
    }
    // The leftover bytes, fewer than eight, go one at a time through row 0.
    for (; n > 0; --n, ++p) {
        crc = t[0][(crc ^ *p) & 0xFF] ^ (crc >> 8);
    }
    return ~crc;
}

cChunkLoaderXNG::cChunkLoaderXNG(cStream& stream) : stream(stream) {}
cChunkLoaderXNG::~cChunkLoaderXNG() = default;

bool cChunkLoaderXNG::ReadChunk()
{
    uint32_t n = 0;
    if (!ReadBE32(stream, n) || n > 0x7FFFFFFFu) {
        return false;
    }
    // Type, data and CRC must all be there before the buffer is sized for them.
    const uint64_t size = uint64_t(n) + 4;
    // size covers the type and data, and the extra 4 is the CRC, so a chunk that claims more than
    // the stream holds fails before any allocation. With the length capped at 2^31 - 1, the sum
    // cannot overflow.
    if (size + 4 > stream.GetRemaining()) {
        return false;
    }
    if (size > capacity) {
        // The buffer is replaced only when it is too small. If allocation fails, capacity drops to
        // 0, so the next read allocates again.
        buffer.reset(new (std::nothrow) uint8_t[size]);
        capacity = buffer ? uint32_t(size) : 0;
        if (!buffer) {
            return false;
        }
    }
    uint32_t stored = 0;
    // The type and data are read into the buffer together, and the CRC covers both but not the
    // length.
    if (!stream.Read(buffer.get(), uint32_t(size)) || !ReadBE32(stream, stored) ||
        Crc32(GetCrcTables(), buffer.get(), size_t(size)) != stored) {
        return false;
    }
    type = uint32_t(buffer[0]) << 24 | uint32_t(buffer[1]) << 16 | uint32_t(buffer[2]) << 8 | uint32_t(buffer[3]);
    data = buffer.get() + 4;
    // n is at most 2^31 - 1 here, so the cast to int32_t keeps its value.
    length = int32_t(n);
    return true;
}

uint32_t cChunkLoaderXNG::NextChunk()
{
    type = 0;
    // The type was cleared first, so a failed read returns 0 rather than the previous type.
    return ReadChunk() ? type : 0;
}

bool cChunkLoaderXNG::SkipTo(uint32_t wanted)
{
    while (type != wanted) {
        // An end chunk as the current type stops the search before anything past it is read.
        if (type == ChunkType("IEND") || type == ChunkType("MEND")) {
            return false;
        }
        // A type whose first byte is 0 counts as no chunk.
        if ((NextChunk() >> 24) == 0) {
            return false;
        }
    }
    return true;
}
