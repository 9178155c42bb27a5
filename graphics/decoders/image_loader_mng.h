#pragma once
#include "graphics/decoders/image_loader.h"

#include <cstdint>

// Multi-image files: an MHDR header, then PNG frames from IHDR to IEND, each with its own
// tEXt "Title" and "Text", placed by the last DEFI before it; TERM sets the play flags and
// the header's time units per second become the list's frame rate.
class cImageLoaderMNG : public cImageLoader {
public:
    // The first decoded frame; false when there is none.
    bool Load(cStream& stream, cImage& image) override;
    // True also when no frame decodes: frames that fail are dropped.
    bool LoadList(cStream& stream, cImageList& list) override;

    // Reads the signature's successor chunks up to MHDR (28 bytes) and keeps its first three
    // values. The stream must be positioned after the signature.
    bool ReadHeader(cStream& stream);
    // Continues after MHDR until MEND or the end of readable chunks; the list's frame rate is
    // the header's time units per second, whatever their value. Every frame counts against one
    // allocation budget; frames past it are dropped like frames that fail. True unless memory
    // ran out.
    bool ReadFrames(cStream& stream, cImageList& list);

    int32_t GetFrameWidth() const { return frameWidth; }
    int32_t GetFrameHeight() const { return frameHeight; }
    int32_t GetTicksPerSecond() const { return ticksPerSecond; }

private:
    bool ReadFrameChunks(cStream& stream, cImageList& list);

    int32_t frameWidth = 0;
    int32_t frameHeight = 0;
    int32_t ticksPerSecond = 0;
};
