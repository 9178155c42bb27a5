#pragma once
#include <cstdint>

// Turns one byte buffer into another in one call. Coders are local objects of their callers,
// used for one run of data.
class cCoder {
public:
    virtual ~cCoder() = default;

    // written receives the number of destination bytes produced.
    virtual bool Transform(void* destination, uint32_t destinationSize, const void* source, uint32_t sourceSize,
                           int& written) = 0;

    // The bytes written, or 0 when the transform failed.
    int Run(void* destination, uint32_t destinationSize, const void* source, uint32_t sourceSize);
};

// Inflates one whole zlib stream. Fails on damaged or truncated data, on a stream whose output
// does not fit the destination, and on an empty source; the destination may then hold part of
// the output.
class cDecodeZIP : public cCoder {
public:
    bool Transform(void* destination, uint32_t destinationSize, const void* source, uint32_t sourceSize,
                   int& written) override;
};

// The keystream scrambler of the pack archives: XORs the data with a byte stream that depends
// only on the seed, so the same call scrambles and descrambles. Source and destination may be
// the same buffer.
class cEncodeMT : public cCoder {
public:
    explicit cEncodeMT(uint32_t seed);

    // Starts the keystream over from a new seed.
    void Seed(uint32_t seed);
    uint8_t NextByte();

    // Handles the smaller of the two sizes; the rest of the destination is left as it was.
    bool Transform(void* destination, uint32_t destinationSize, const void* source, uint32_t sourceSize,
                   int& written) override;

    static constexpr uint32_t kStateWords = 624;

private:
    uint32_t state[kStateWords];
    uint32_t index;  // next state word to use; kStateWords means the state is spent
};
