#pragma once
#include "foundation/smart_ptr.h"
#include "graphics/decoders/image_loader.h"

#include <cstddef>
#include <cstdint>

// Layered Photoshop files, 8 bits per channel, raw or PackBits channel data. Each layer becomes
// an image with its position, opacity, blend mode, name (as title) and the lines of a legacy
// text layer (as text), bottom layer first; the flattened composite answers Load and stands in
// for the layers of a file without any. The decoded channel data lives in the loader until it
// goes; the images own copies.
class cImageLoaderPSD : public cImageLoader {
public:
    cImageLoaderPSD();
    ~cImageLoaderPSD() override;

    bool Load(cStream& stream, cImage& image) override;
    // On a failed layer the list keeps every image made so far, the failed one included.
    bool LoadList(cStream& stream, cImageList& list) override;

    class impl;

private:
    simple_ptr<impl> m_impl;
};

// The four-byte key of a layer's blend mode, in file order. An unknown key is logged and gives
// kBlendNone: the layer loads but is never drawn.
BlendMode BlendKeyToMode(const char* key);

// PackBits: a signed control byte n, then n + 1 literal bytes (n >= 0) or one byte repeated
// 1 - n times (n < 0); -128 is no operation. False when a run would pass the capacity or the
// input ends inside a run; true at the end of the input, whether or not the output is full.
bool UnpackBits(uint8_t* out, const uint8_t* in, size_t capacity, size_t length);
