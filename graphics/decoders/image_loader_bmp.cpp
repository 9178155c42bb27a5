#include "graphics/decoders/image_loader_bmp.h"

#include "foundation/stream.h"

#include <cstring>
#include <vector>

namespace {

// BITMAPFILEHEADER and BITMAPINFOHEADER as stored, little-endian, no padding.
struct BmpHeaders {
    uint8_t file[14];  // "BM", file size (4), reserved (4), pixel data offset (4)
    uint8_t info[40];  // header size (4), width (4), height (4), planes (2), bits per pixel (2), ...
};
static_assert(sizeof(BmpHeaders) == 54);

uint32_t ReadLittle32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

}  // namespace

bool cImageLoaderBMP::Load(cStream& stream, cImage& image)
{
    BmpHeaders h;
    if (!stream.Seek(cStream::kSeekStart, 0) || !stream.Read(&h, sizeof(h))) {
        std::memset(&h, 0, sizeof(h));
    }
    const int32_t width = int32_t(ReadLittle32(h.info + 4));
    const int32_t height = int32_t(ReadLittle32(h.info + 8));
    const uint32_t bits = uint32_t(h.info[14]) | uint32_t(h.info[15]) << 8;
    const uint32_t offset = ReadLittle32(h.file + 10);
    // 8 bits are grey levels and 24 bits blue, green, red. 32-bit pixels are blue, green, red
    // and an unused byte, so they become opaque four-channel pixels. 16-bit pixels pack three
    // 5-bit fields and other counts are palette indices: copied as bytes they would show wrong
    // colours, so they are refused.
    if (width <= 0 || height <= 0 || (bits != 8 && bits != 24 && bits != 32)) {
        return false;
    }
    const int32_t stored = int32_t(bits / 8);
    const uint64_t rowBytes = uint64_t(width) * uint64_t(stored);
    const uint64_t stride = (rowBytes + 3) & ~uint64_t(3);
    if (!stream.Seek(cStream::kSeekStart, offset) ||
        stride * uint64_t(height - 1) + rowBytes > stream.GetRemaining()) {
        return false;
    }
    if (!image.Create(stored == 4 ? 4 : stored, width, height)) {
        return false;
    }
    std::vector<uint8_t> row(size_t(stride), 0);
    const size_t imageRow = size_t(width) * size_t(stored);
    for (int32_t k = 0; k < height; ++k) {
        // The last row may go without its padding.
        const uint32_t n = k + 1 < height ? uint32_t(stride) : uint32_t(rowBytes);
        if (!stream.Read(row.data(), n)) {
            return false;
        }
        uint8_t* out = image.GetPixelAt(0, height - 1 - k);
        if (stored != 4) {
            std::memcpy(out, row.data(), imageRow);
            continue;
        }
        for (size_t i = 0; i < imageRow; i += 4) {
            out[i] = 255;
            out[i + 1] = row[i];
            out[i + 2] = row[i + 1];
            out[i + 3] = row[i + 2];
        }
    }
    return true;
}

bool cImageLoaderBMP::LoadList(cStream& stream, cImageList& list)
{
    list.frames.assign(1, cImage());
    return Load(stream, list.frames[0]);
}
