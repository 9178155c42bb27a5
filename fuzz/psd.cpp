#include "foundation/stream.h"
#include "graphics/decoders/image_loader_psd.h"

#include <vector>

// Input: a layered file, read as layers and then as its composite.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Only read: the input needs no copy.
    cStream stream(const_cast<uint8_t*>(data), static_cast<uint32_t>(size));
    cImageList list;
    cImageLoaderPSD().LoadList(stream, list);
    cImage image;
    cImageLoaderPSD().Load(stream, image);
    return 0;
}
