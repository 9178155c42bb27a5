#pragma once
#include "foundation/smart_ptr.h"

#include <cstdint>

class cStream;

// A sound decoder: 16-bit signed little-endian interleaved PCM from a file held in memory, with
// one optional loop. With looping on, reaching the loop end (or the end of the data when there
// is none) goes on from the loop start.
class cSoundLoaderImpl {
public:
    virtual ~cSoundLoaderImpl() = default;
    // Copies the file's bytes from the stream's position on: the caller may free them at once.
    // Clears the loop flag.
    virtual bool Open(cStream& file) = 0;
    // Back to nothing open: all fields zero, loop flag off.
    virtual void Close() = 0;
    // Fills all bytes of buffer with PCM, zeroing first: true when it did; false leaves the rest
    // silent (end of data with looping off, one loop jump per call already made, damaged data,
    // nothing open).
    virtual bool Read(void* buffer, uint32_t bytes) = 0;

    void SetLoop(bool on) { loop = on; }
    uint32_t GetSize() const { return size; }
    int32_t GetChannels() const { return channels; }
    int32_t GetRate() const { return rate; }

protected:
    bool loop = false;
    uint32_t size = 0;  // decoded bytes
    int32_t channels = 0;
    int32_t rate = 0;  // frames per second
};

// The front of the current decoder; copies share it. Every operation does nothing (false, 0)
// before the first Open.
class cSoundLoader {
public:
    // Makes a fresh Ogg Vorbis decoder, dropping the previous one, and opens it: false when the
    // bytes are not a playable Ogg Vorbis file (the decoder then reports zero channels, size and
    // rate).
    bool Open(cStream& file);
    void Close();
    bool Read(void* buffer, uint32_t bytes);
    // Set after Open, which clears it.
    void SetLoop(bool on);
    uint32_t GetSize() const;
    int32_t GetChannels() const;
    int32_t GetRate() const;

private:
    smart_ptr<cSoundLoaderImpl> m_impl;
};
