#include "graphics/decoders/image_loader_png.h"

#include "foundation/coder.h"
#include "foundation/debug_log.h"
#include "foundation/str_util.h"
#include "foundation/stream.h"
#include "graphics/decoders/chunk_loader_xng.h"
#include "graphics/decoders/png_filter.h"

#include <emmintrin.h>

#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {

uint32_t ReadBig32(const uint8_t* p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

// Deflate cannot shrink data by more than about 1032 to 1, so a file holding fewer bytes than
// this share of the inflated size is cut short whatever it says.
constexpr uint64_t kDeflateMaxRatio = 1032;

// The working buffers of one thread's decodes, kept from image to image: pictures are decoded
// one after another, and mapping fresh memory for each one's rows costs more in page faults
// than all of the un-filtering. Buffers beyond kKeptBytes are given back after use.
class PngScratch {
public:
    static constexpr size_t kKeptBytes = size_t(16) << 20;

    static PngScratch& Get()
    {
        thread_local PngScratch scratch;
        return scratch;
    }

    // Null when the memory cannot be had.
    uint8_t* Rows(size_t n)
    {
        if (n > rowCapacity) {
            rows.reset(new (std::nothrow) uint8_t[n]);
            rowCapacity = rows ? n : 0;
        }
        return rows.get();
    }

    std::vector<uint8_t>& Compressed()
    {
        compressed.clear();
        return compressed;
    }

    void Trim()
    {
        if (rowCapacity > kKeptBytes) {
            rows.reset();
            rowCapacity = 0;
        }
        if (compressed.capacity() > kKeptBytes) {
            std::vector<uint8_t>().swap(compressed);
        }
    }

private:
    std::unique_ptr<uint8_t[]> rows;
    size_t rowCapacity = 0;
    std::vector<uint8_t> compressed;
};

// Gives the buffers back when they are large, however the decode ends.
struct ScratchTrim {
    ~ScratchTrim() { PngScratch::Get().Trim(); }
};

struct PngHeader {
    int32_t width;
    int32_t height;
    int depth;
    int colourType;
    int channels;  // of the image
    int samples;   // per pixel in the file
};

// The texts an image's tEXt chunks give it.
struct PngTexts {
    std::string title;
    std::string text;
};

// A tEXt chunk: keyword, a zero byte, the value (taken up to a zero byte of its own). A chunk
// without any zero byte has no value and sets nothing.
void ReadText(const uint8_t* data, int32_t length, PngTexts& texts)
{
    const uint8_t* end = data + length;
    const uint8_t* zero = static_cast<const uint8_t*>(std::memchr(data, 0, size_t(length)));
    if (!zero) {
        return;
    }
    std::string keyword(reinterpret_cast<const char*>(data), size_t(zero - data));
    const uint8_t* valueStart = zero + 1;
    const uint8_t* valueEnd = static_cast<const uint8_t*>(std::memchr(valueStart, 0, size_t(end - valueStart)));
    std::string value(reinterpret_cast<const char*>(valueStart), size_t((valueEnd ? valueEnd : end) - valueStart));
    if (StrEqualNoCase(keyword, std::string("Title"))) {
        texts.title = value;
    } else if (keyword == "Text") {
        texts.text = value;
    }
}


// Rows of 8-bit samples into the image's layout: grey; alpha, grey; blue, green, red;
// alpha, blue, green, red; palette entries already in blue, green, red order.
void StoreRow(const PngHeader& h, const uint8_t* s, uint8_t* out, const uint8_t (*palette)[3])
{
    const size_t w = size_t(h.width);
    switch (h.colourType) {
    case 0:
        std::memcpy(out, s, w);
        break;
    case 2:
        for (size_t i = 0; i < w; ++i, s += 3, out += 3) {
            out[0] = s[2];
            out[1] = s[1];
            out[2] = s[0];
        }
        break;
    case 3:
        for (size_t i = 0; i < w; ++i, out += 3) {
            std::memcpy(out, palette[s[i]], 3);
        }
        break;
    case 4:
        for (size_t i = 0; i < w; ++i, s += 2, out += 2) {
            out[0] = s[1];
            out[1] = s[0];
        }
        break;
    default: {
        // R, G, B, A to A, B, G, R reverses each 4-byte pixel: swap the bytes of each 16-bit
        // half, then the two halves.
        size_t i = 0;
        for (; i + 4 <= w; i += 4, s += 16, out += 16) {
            __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
            v = _mm_or_si128(_mm_slli_epi16(v, 8), _mm_srli_epi16(v, 8));
            v = _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, 0xB1), 0xB1);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out), v);
        }
        for (; i < w; ++i, s += 4, out += 4) {
            out[0] = s[3];
            out[1] = s[2];
            out[2] = s[1];
            out[3] = s[0];
        }
        break;
    }
    }
}

// One un-filtered row of any accepted depth to one byte per sample. The bits after the last
// sample of a row are no samples.
void WidenRow(const PngHeader& h, const uint8_t* packed, uint8_t* samples)
{
    const size_t n = size_t(h.width) * size_t(h.samples);
    if (h.depth == 16) {
        for (size_t i = 0; i < n; ++i) {
            samples[i] = packed[2 * i];
        }
        return;
    }
    const int depth = h.depth;
    const int perByte = 8 / depth;
    const uint8_t mask = uint8_t((1 << depth) - 1);
    // Grey levels are spread over the full range; palette indices and other samples are not.
    const uint8_t scale = h.colourType == 0 ? uint8_t(255 / mask) : 1;
    for (size_t i = 0; i < n; ++i) {
        int shift = 8 - depth * (int(i % size_t(perByte)) + 1);
        samples[i] = uint8_t(((packed[i / size_t(perByte)] >> shift) & mask) * scale);
    }
}

bool ReadHeader(const cChunkLoaderXNG& chunks, PngHeader& h)
{
    if (chunks.GetLength() != 13) {
        return false;
    }
    const uint8_t* d = chunks.GetData();
    h.width = int32_t(ReadBig32(d));
    h.height = int32_t(ReadBig32(d + 4));
    h.depth = d[8];
    h.colourType = d[9];
    // Compression, filter method and interlacing: only the plain forms.
    if (d[10] != 0 || d[11] != 0 || d[12] != 0) {
        return false;
    }
    static constexpr int kChannels[7] = {1, 0, 3, 3, 2, 0, 4};
    static constexpr int kSamples[7] = {1, 0, 3, 1, 2, 0, 4};
    if (h.colourType > 6 || kChannels[h.colourType] == 0) {
        return false;
    }
    h.channels = kChannels[h.colourType];
    h.samples = kSamples[h.colourType];
    return h.width > 0 && h.height > 0;
}

bool IsSupportedDepth(int depth)
{
    return depth == 2 || depth == 4 || depth == 8 || depth == 16;
}

bool DecodeImage(cChunkLoaderXNG& chunks, cImage& image)
{
    PngHeader h{};
    if (!chunks.SkipTo(ChunkType("IHDR")) || !ReadHeader(chunks, h)) {
        return false;
    }
    const uint64_t packedRow = (uint64_t(h.width) * uint64_t(h.samples) * uint64_t(h.depth) + 7) / 8;
    const uint64_t inflatedSize = (packedRow + 1) * uint64_t(h.height);
    // A header whose pixels the rest of the file cannot possibly hold allocates nothing.
    if (inflatedSize > UINT32_MAX || inflatedSize / kDeflateMaxRatio > chunks.GetStream().GetRemaining()) {
        return false;
    }

    ScratchTrim trim;
    uint8_t palette[256][3] = {};  // blue, green, red; entries not given stay black
    PngTexts texts;
    std::vector<uint8_t>& compressed = PngScratch::Get().Compressed();
    uint32_t type = chunks.NextChunk();
    for (; type != 0 && type != ChunkType("IEND") && type != ChunkType("MEND"); type = chunks.NextChunk()) {
        const uint8_t* d = chunks.GetData();
        const int32_t n = chunks.GetLength();
        if (type == ChunkType("IDAT")) {
            // All of it came from one stream of at most 4 GiB, so the total fits 32 bits.
            compressed.insert(compressed.end(), d, d + n);
        } else if (type == ChunkType("PLTE")) {
            const int32_t entries = n / 3 < 256 ? n / 3 : 256;
            for (int32_t i = 0; i < entries; ++i) {
                palette[i][0] = d[3 * i + 2];
                palette[i][1] = d[3 * i + 1];
                palette[i][2] = d[3 * i];
            }
        } else if (type == ChunkType("tEXt")) {
            ReadText(d, n, texts);
        }
    }
    // An image that ends, as every frame of an animation does, holds only its own compressed
    // data: when that cannot fill it, it is not made. One cut short keeps its zero image.
    if (type != 0 && inflatedSize / kDeflateMaxRatio > compressed.size()) {
        return false;
    }

    // The image stays; the inflated rows, a row of zeros above the first and one row of
    // widened samples are needed beside it while it is decoded.
    const uint64_t imageBytes = uint64_t(h.channels) * uint64_t(h.width) * uint64_t(h.height);
    const uint64_t working = inflatedSize + packedRow + uint64_t(h.width) * uint64_t(h.samples);
    cDecodeBudget& budget = chunks.GetBudget();
    if (!cImage::IsShapeAllowed(h.channels, h.width, h.height) || !budget.Fits(imageBytes + working) ||
        !budget.Keep(imageBytes) || !image.Create(h.channels, h.width, h.height)) {
        return false;
    }
    image.SetTitle(texts.title);
    image.SetText(texts.text);

    // The inflated size is the only bound on the compressed data: stored blocks and tiny
    // images legitimately inflate to less than they take.
    uint8_t* rows = PngScratch::Get().Rows(size_t(inflatedSize));
    int written = 0;
    if (!rows || compressed.size() > UINT32_MAX ||
        !cDecodeZIP().Transform(rows, uint32_t(inflatedSize), compressed.data(), uint32_t(compressed.size()),
                                written) ||
        uint64_t(written) != inflatedSize) {
        return false;
    }
    if (!IsSupportedDepth(h.depth)) {
        DebugLog("エラー／イメージ：サポート外のビット深度(%d)", h.depth);
        return false;
    }

    const size_t rowBytes = size_t(packedRow);
    const size_t bpp = h.samples * h.depth / 8 > 0 ? size_t(h.samples * h.depth / 8) : 1;
    const size_t imageRow = size_t(h.width) * size_t(h.channels);
    std::vector<uint8_t> zeroRow(rowBytes, 0);
    std::vector<uint8_t> samples(h.depth == 8 ? 0 : size_t(h.width) * size_t(h.samples));
    const uint8_t* previous = zeroRow.data();
    uint8_t* out = image.GetPixels();
    for (int32_t y = 0; y < h.height; ++y, out += imageRow) {
        uint8_t* row = rows + size_t(y) * (rowBytes + 1);
        uint8_t* packed = row + 1;
        UnfilterRow(row[0], packed, packed, previous, bpp, rowBytes);
        previous = packed;
        if (h.depth == 8) {
            StoreRow(h, packed, out, palette);
        } else {
            WidenRow(h, packed, samples.data());
            StoreRow(h, samples.data(), out, palette);
        }
    }
    return true;
}

}  // namespace

bool DecodePNG(cChunkLoaderXNG& chunks, cImage& image)
{
    return DecodeWithoutThrowing([&] { return DecodeImage(chunks, image); });
}

bool cImageLoaderPNG::Load(cStream& stream, cImage& image)
{
    if (!stream.Seek(cStream::kSeekStart, 0) || !IsPNG(stream)) {
        return false;
    }
    cChunkLoaderXNG chunks(stream);
    return DecodePNG(chunks, image);
}

bool cImageLoaderPNG::LoadList(cStream& stream, cImageList& list)
{
    list.frames.assign(1, cImage());
    return Load(stream, list.frames[0]);
}
