#include "foundation/stream.h"
#include "graphics/decoders/image_loader_bmp.h"

#include <vector>

// Input: a bitmap file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> bytes(data, data + size);
    cStream stream(bytes.data(), uint32_t(bytes.size()));
    cImage image;
    cImageLoaderBMP().Load(stream, image);
    return 0;
}
