#pragma once
#include "graphics/decoders/image_loader.h"

// Uncompressed Windows bitmaps, rows stored bottom-up: 8 bits per pixel read as grey levels,
// 16 bits as the two bytes they are, 24 bits as blue, green, red, and 32 bits as blue, green,
// red with the fourth byte dropped and the image opaque. The colour table and the compression
// field are not read.
class cImageLoaderBMP : public cImageLoader {
public:
    bool Load(cStream& stream, cImage& image) override;
    // A list of exactly one frame, which stays there even when decoding fails.
    bool LoadList(cStream& stream, cImageList& list) override;
};
