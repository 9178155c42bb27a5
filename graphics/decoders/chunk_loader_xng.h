#pragma once
#include "graphics/decoders/decode_budget.h"

#include <cstddef>
#include <cstdint>
#include <memory>

class cStream;

// CRC-32 of the PNG chunk format: reflected polynomial 0xEDB88320, all ones in and out. The
// tables are built on the first call. Row 0 is the classic byte-wise table; rows 1 to 7 let
// Crc32 take eight bytes per step with the same result.
struct CrcTables {
    uint32_t row[8][256];
};
const CrcTables& GetCrcTables();
uint32_t Crc32(const CrcTables& tables, const void* bytes, size_t n);

// A chunk type: its four letters as a big-endian word ("IHDR" -> 0x49484452); 0 is no chunk.
constexpr uint32_t ChunkType(const char (&letters)[5])
{
    return uint32_t(uint8_t(letters[0])) << 24 | uint32_t(uint8_t(letters[1])) << 16 |
           uint32_t(uint8_t(letters[2])) << 8 | uint32_t(uint8_t(letters[3]));
}

// Reads the chunks of a PNG or MNG file one at a time: length, type, data, CRC, integers
// big-endian. Borrows the stream for its own lifetime and continues from the stream's position;
// owns only the buffer of the current chunk, which each read replaces. It carries the
// allocation budget of the decoding pass it serves, so every frame of one file counts against
// the same bound.
class cChunkLoaderXNG {
public:
    explicit cChunkLoaderXNG(cStream& stream);
    ~cChunkLoaderXNG();
    cChunkLoaderXNG(const cChunkLoaderXNG&) = delete;
    cChunkLoaderXNG& operator=(const cChunkLoaderXNG&) = delete;

    // The next chunk becomes current. False at the end of the data, for a length above 2^31 - 1
    // or beyond what the stream holds, and for a CRC mismatch; the current type is then left
    // as it was.
    bool ReadChunk();
    // Clears the current type, then ReadChunk: the new type, or 0.
    uint32_t NextChunk();
    // True once the current chunk has this type (possibly the current one, reading nothing).
    // Stops with false at IEND or MEND, or when no further chunk can be read.
    bool SkipTo(uint32_t type);

    uint32_t GetType() const { return type; }
    int32_t GetLength() const { return length; }
    // The current chunk's data (valid until the next read).
    const uint8_t* GetData() const { return data; }
    // The stream the chunks come from.
    cStream& GetStream() const { return stream; }
    cDecodeBudget& GetBudget() { return budget; }

private:
    cStream& stream;
    uint32_t type = 0;
    std::unique_ptr<uint8_t[]> buffer;  // type bytes, then data
    uint32_t capacity = 0;
    const uint8_t* data = nullptr;
    int32_t length = 0;
    cDecodeBudget budget;
};
