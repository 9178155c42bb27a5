#include "foundation/stream.h"
#include "graphics/decoders/image_loader_psd.h"

#include <vector>

// Input: a layered file, read as layers and then as its composite.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> bytes(data, data + size);
    cStream stream(bytes.data(), uint32_t(bytes.size()));
    cImageList list;
    cImageLoaderPSD().LoadList(stream, list);
    cImage image;
    cImageLoaderPSD().Load(stream, image);
    return 0;
}
