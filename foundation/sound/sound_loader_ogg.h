#pragma once
#include "foundation/buf.h"
#include "foundation/sound/sound_loader.h"
#include "foundation/stream.h"

#include <cstdint>
#include <memory>

struct OggVorbis_File;

// Ogg Vorbis through vorbisfile's callback interface, reading the decoder's own copy of the
// file. The comment tags "start" and "end" give the loop in sample frames (an end of 0: none).
class cSoundLoaderOGG final : public cSoundLoaderImpl {
public:
    // Decoded sizes beyond this (about three hours of 44100 Hz stereo) fail to open: the size
    // is a 32-bit byte count.
    static constexpr uint64_t kMaxDecodedBytes = 0x7FFFFFFF;
    // Consecutive damaged reads after which a read gives up.
    static constexpr int kMaxBadReads = 32;

    cSoundLoaderOGG();
    ~cSoundLoaderOGG() override;

    bool Open(cStream& file) override;
    void Close() override;
    bool Read(void* buffer, uint32_t bytes) override;

private:
    cBuf file;
    cStream data;  // over file; an empty stream when nothing is open
    std::unique_ptr<OggVorbis_File> vorbis;  // null when nothing is open
    int bitstream = 0;
    int32_t loopStart = 0;
    int32_t loopEnd = 0;
};
