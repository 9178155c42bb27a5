#pragma once
#include "graphics/decoders/image_loader.h"

class cChunkLoaderXNG;

// PNG without interlacing: grey, RGB, palette, grey with alpha and RGBA, at depths 2, 4, 8 and
// 16 (16-bit samples keep their high byte). Ancillary chunks have no effect except tEXt
// "Title" and "Text", which become the image's title and text.
class cImageLoaderPNG : public cImageLoader {
public:
    bool Load(cStream& stream, cImage& image) override;
    // A list of exactly one frame, which stays there even when decoding fails.
    bool LoadList(cStream& stream, cImageList& list) override;
};

// Decodes the image whose IHDR is the reader's current chunk or a following one, reading up to
// IEND or MEND. Once the header is accepted the image has its size, and a later failure leaves
// every pixel 0. The image and the working buffers count against the reader's budget; memory
// that cannot be had is a failure, never an exception.
bool DecodePNG(cChunkLoaderXNG& chunks, cImage& image);
