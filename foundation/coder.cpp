/*
 * Holds two coders, a zlib inflater and a keystream XOR scrambler, both reached through Run, which
 * turns Transform's result into a byte count or 0. The scrambler keeps a table of state words
 * filled from a seed. Each byte takes the next word, tempered, and a spent table is reseeded from
 * its own last word.
 */
#include "foundation/coder.h"

#include "foundation/keystream_constants.h"

#include <zlib.h>

#include <climits>
#include <cstring>

int cCoder::Run(void* destination, uint32_t destinationSize, const void* source, uint32_t sourceSize)
{
    int written = 0;
    return Transform(destination, destinationSize, source, sourceSize, written) ? written : 0;
}

bool cDecodeZIP::Transform(void* destination, uint32_t destinationSize, const void* source, uint32_t sourceSize,
                           int& written)
{
    written = 0;
    z_stream stream;
    // A zeroed stream leaves zlib's allocator fields null, so zlib uses its default allocator.
    std::memset(&stream, 0, sizeof(stream));
    if (inflateInit(&stream) != Z_OK) {
        return false;
    }
    stream.next_in = static_cast<Bytef*>(const_cast<void*>(source));
    stream.avail_in = sourceSize;
    stream.next_out = static_cast<Bytef*>(destination);
    stream.avail_out = destinationSize;
    // Z_FINISH demands the whole output in one call. If the destination is too small, result is
    // not Z_STREAM_END and the call fails.
    int result = inflate(&stream, Z_FINISH);
    uLong produced = stream.total_out;
    inflateEnd(&stream);
    // The count travels as an int: a larger output could not be reported truthfully.
    if (result != Z_STREAM_END || produced > INT_MAX) {
        return false;
    }
    written = static_cast<int>(produced);
    return true;
}

cEncodeMT::cEncodeMT(uint32_t seed)
{
    Seed(seed);
}

void cEncodeMT::Seed(uint32_t seed)
{
    uint32_t x = seed;
    for (uint32_t& word : state) {
        // Word i is the seed times the multiplier raised to i plus one, wrapping modulo 2^32.
        x *= kKeystreamMultiplier;
        word = x;
    }
    index = 0;
}

uint8_t cEncodeMT::NextByte()
{
    // A spent state is refilled from its own last word, not twisted: every pack was scrambled
    // with this stream.
    if (index >= kStateWords) {
        Seed(state[kStateWords - 1]);
    }
    uint32_t y = state[index++];
    y ^= y >> kKeystreamShift1;
    y ^= (y << kKeystreamShift2) & kKeystreamMask1;
    y ^= (y << kKeystreamShift3) & kKeystreamMask2;
    y ^= y >> kKeystreamShift4;
    // Only the low eight bits of the tempered word are used.
    return static_cast<uint8_t>(y);
}

bool cEncodeMT::Transform(void* destination, uint32_t destinationSize, const void* source, uint32_t sourceSize,
                          int& written)
{
    written = 0;
    uint32_t n = destinationSize < sourceSize ? destinationSize : sourceSize;
    if (n > INT_MAX) {
        return false;
    }
    auto* out = static_cast<uint8_t*>(destination);
    const auto* in = static_cast<const uint8_t*>(source);
    for (uint32_t i = 0; i < n; ++i) {
        out[i] = in[i] ^ NextByte();
    }
    written = static_cast<int>(n);
    return true;
}
