#include "chunk_crc.h"
#include "foundation/stream.h"
#include "graphics/decoders/image_loader_png.h"

// Input: a PNG file; chunk CRCs are put right first.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> bytes(data, data + size);
    FixChunkCrcs(bytes);
    cStream stream(bytes.data(), uint32_t(bytes.size()));
    cImageList list;
    cImageLoaderPNG().LoadList(stream, list);
    return 0;
}
