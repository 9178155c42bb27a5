#include "foundation/stream.h"
#include "graphics/decoders/image_loader_bmp.h"

#include <vector>

// Input: a bitmap file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Only read: the input needs no copy.
    cStream stream(const_cast<uint8_t*>(data), static_cast<uint32_t>(size));
    cImage image;
    cImageLoaderBMP().Load(stream, image);
    return 0;
}
