/*
 * Writes PNG, MNG and BMP files as byte strings. A PNG goes from its samples through PackRow and
 * FilteredRows (a filter byte plus the packed row per line), then Deflate, then PngChunks, which
 * wraps the header, palette, texts and compressed data in chunks built by Chunk. EncodePng puts
 * the signature in front of those chunks. EncodeMng repeats PngChunks for each frame, between its
 * own header chunk and end chunk. EncodeBmp builds its two little-endian headers by hand, while
 * every multi-byte PNG and MNG number goes through BigEndian32 or BigEndian16.
 */
#include "tools/imagefixtures/image_fixtures.h"

#include <zlib.h>

#include <cstdlib>
#include <stdexcept>

namespace fixtures {

// Nine chars hold the eight signature bytes and the terminator, so the array can be joined to a
// std::string as a C string.
const char kPngSignature[9] = "\x89PNG\r\n\x1A\n";
const char kMngSignature[9] = "\x8AMNG\r\n\x1A\n";

// Most significant byte first; each char() keeps the low eight bits of its shifted value, so
// 0x01020304 gives the bytes 01 02 03 04.
std::string BigEndian32(uint32_t v)
{
    return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}

std::string BigEndian16(uint16_t v) { return {char(v >> 8), char(v)}; }

// Only the first four characters of type are used. The length field counts the data alone, while
// the CRC covers type and data together.
std::string Chunk(std::string_view type, std::string_view data)
{
    std::string typeAndData = std::string(type.substr(0, 4)) + std::string(data);
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(typeAndData.data()), uInt(typeAndData.size()));
    return BigEndian32(uint32_t(data.size())) + typeAndData + BigEndian32(uint32_t(crc));
}

std::string Deflate(std::string_view raw, int level)
{
    // compressBound gives the largest size compress2 can need; compress2 replaces size with the
    // bytes it actually wrote, and the resize keeps just those.
    uLongf size = compressBound(uLong(raw.size()));
    std::string out(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
                  uLong(raw.size()), level) != Z_OK) {
        throw std::runtime_error("compress2 failed");
    }
    out.resize(size);
    return out;
}

// Colour types 0 (grey) and 3 (palette index) have one sample per pixel, 4 grey with alpha two, 2
// red-green-blue three, and 6 adds alpha for four.
int SamplesPerPixel(uint8_t colourType)
{
    switch (colourType) {
    case 0:
    case 3:
        return 1;
    case 2:
        return 3;
    case 4:
        return 2;
    case 6:
        return 4;
    default:
        return 0;
    }
}

namespace {

// Picks whichever of left (a), above (b) and upper-left (c) lies nearest to a + b - c, preferring
// a and then b on ties. For a=10, b=20, c=5, p is 25 and the distances are 15, 5 and 20, so b is
// returned.
int Paeth(int a, int b, int c)
{
    int p = a + b - c;
    int pa = std::abs(p - a);
    int pb = std::abs(p - b);
    int pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) {
        return a;
    }
    return pb <= pc ? b : c;
}

// Samples packed at the image's depth, most significant bits first; 16-bit samples big-endian.
std::string PackRow(const PngImage& image, size_t row)
{
    const size_t n = size_t(image.width) * size_t(SamplesPerPixel(image.colourType));
    const uint16_t* s = image.samples.data() + row * n;
    std::string out;
    if (image.depth == 16) {
        for (size_t i = 0; i < n; ++i) {
            out += BigEndian16(s[i]);
        }
        return out;
    }
    if (image.depth >= 8) {
        out.resize(n);
        for (size_t i = 0; i < n; ++i) {
            out[i] = char(s[i]);
        }
        return out;
    }
    // Below eight bits several samples share a byte, and the row is rounded up to whole
    // zero-filled bytes. At depth 2, sample 5 starts at bit 10, so it lands in byte 1 shifted left
    // by 8 - 2 - 2 = 4.
    out.assign((n * image.depth + 7) / 8, '\0');
    for (size_t i = 0; i < n; ++i) {
        size_t bit = i * image.depth;
        out[bit / 8] = char(uint8_t(out[bit / 8]) | (s[i] << (8 - image.depth - bit % 8)));
    }
    return out;
}

}  // namespace

std::string FilteredRows(const PngImage& image)
{
    const int samples = SamplesPerPixel(image.colourType);
    const size_t bitsPerPixel = size_t(samples) * image.depth;
    // The byte distance back to the same sample of the previous pixel: a pixel's whole bytes, or 1
    // when a pixel is smaller than a byte. RGBA at depth 8 gives 4, RGB at depth 16 gives 6.
    const size_t bpp = bitsPerPixel >= 8 ? bitsPerPixel / 8 : 1;
    if (image.samples.size() != size_t(image.width) * image.height * size_t(samples)) {
        throw std::invalid_argument("sample count does not match the size");
    }
    std::string out;
    std::string previous;
    for (size_t y = 0; y < image.height; ++y) {
        std::string raw = PackRow(image, y);
        // The first row is predicted against an all-zero row, which is what a decoder assumes
        // above the image.
        if (previous.empty()) {
            previous.assign(raw.size(), '\0');
            out.reserve((raw.size() + 1) * image.height);
        }
        // With kCycleFilters, row 0 uses none, row 1 sub, row 2 up, row 3 average, row 4 Paeth,
        // and row 5 starts again at none.
        int type = image.filter == kCycleFilters ? int(y % 5) : image.filter;
        out += char(type);
        const size_t at = out.size();
        out.resize(at + raw.size());
        for (size_t i = 0; i < raw.size(); ++i) {
            // a is the byte to the left, b the one above and c the upper-left one, each zero
            // outside the row or image. The uint8_t cast takes the difference modulo 256, so a
            // decoder adding predicted back gets raw.
            int a = i >= bpp ? uint8_t(raw[i - bpp]) : 0;
            int b = uint8_t(previous[i]);
            int c = i >= bpp ? uint8_t(previous[i - bpp]) : 0;
            int predicted = type == 1 ? a : type == 2 ? b : type == 3 ? (a + b) / 2 : type == 4 ? Paeth(a, b, c) : 0;
            out[at + i] = char(uint8_t(raw[i]) - predicted);
        }
        // Keeps the unfiltered row rather than the filtered one, because every filter predicts
        // from the original bytes.
        previous.swap(raw);
    }
    return out;
}

std::string PngChunks(const PngImage& image)
{
    // The compression-method and filter-method bytes are always written as zero.
    std::string header = BigEndian32(image.width) + BigEndian32(image.height) + char(image.depth) +
                         char(image.colourType) + '\0' + '\0' + char(image.interlace);
    std::string out = Chunk("IHDR", header);
    if (!image.palette.empty()) {
        std::string entries;
        for (const auto& rgb : image.palette) {
            entries += {char(rgb[0]), char(rgb[1]), char(rgb[2])};
        }
        out += Chunk("PLTE", entries);
    }
    for (const auto& [keyword, value] : image.texts) {
        out += Chunk("tEXt", keyword + '\0' + value);
    }
    std::string compressed = Deflate(FilteredRows(image), image.level);
    // Splits the compressed stream into IDAT chunks of idatSize bytes, with a shorter last one:
    // 20000 bytes at 8192 give 8192, 8192 and 3616.
    for (size_t at = 0; at < compressed.size(); at += image.idatSize) {
        out += Chunk("IDAT", std::string_view(compressed).substr(at, image.idatSize));
    }
    return out + Chunk("IEND", "");
}

std::string EncodePng(const PngImage& image) { return kPngSignature + PngChunks(image); }

std::string EncodeMng(uint32_t width, uint32_t height, int32_t ticksPerSecond, const std::vector<MngFrame>& frames,
                      int termAction)
{
    // Frame size, ticks per second, layer count, frame count, play time, simplicity profile.
    std::string header = BigEndian32(width) + BigEndian32(height) + BigEndian32(uint32_t(ticksPerSecond)) +
                         BigEndian32(0) + BigEndian32(0) + BigEndian32(0) + BigEndian32(1);
    std::string out = kMngSignature + Chunk("MHDR", header);
    // TERM is written only when termAction is not negative, with an iteration count of 0x7FFFFFFF.
    if (termAction >= 0) {
        // Action, action after iterations, delay, iteration count.
        out += Chunk("TERM", std::string(1, char(termAction)) + '\0' + BigEndian32(0) + BigEndian32(0x7FFFFFFF));
    }
    for (const MngFrame& frame : frames) {
        // The DEFI places object 0 at the frame's x and y; the uint32_t cast writes negative
        // positions in two's complement.
        if (frame.defi) {
            // Object id, do-not-show flag, concrete flag, x, y.
            out += Chunk("DEFI", BigEndian16(0) + '\0' + '\0' + BigEndian32(uint32_t(frame.x)) +
                                     BigEndian32(uint32_t(frame.y)));
        }
        out += PngChunks(frame.image);
    }
    return out + Chunk("MEND", "");
}

std::string EncodeBmp(int32_t width, int32_t height, uint16_t bits, std::string_view topDownRows)
{
    auto le32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    auto le16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    // Each row is padded up to a multiple of four bytes: width 3 at 24 bits is 9 bytes, stored as
    // 12.
    const size_t rowBytes = size_t(width) * bits / 8;
    const size_t stride = (rowBytes + 3) & ~size_t(3);
    std::string pixels;
    // Copies rows from the last given to the first, because the file stores them bottom-up under a
    // positive height.
    for (int32_t k = height - 1; k >= 0; --k) {
        std::string row(topDownRows.substr(size_t(k) * rowBytes, rowBytes));
        row.resize(stride, '\0');
        pixels += row;
    }
    // File header: "BM", file size, two reserved words, offset of the pixels.
    std::string out = "BM" + le32(uint32_t(54 + pixels.size())) + le32(0) + le32(54);
    // Information header: its size, width, height, planes, bits, compression, image size,
    // resolution x and y, colours used, colours important.
    out += le32(40) + le32(uint32_t(width)) + le32(uint32_t(height)) + le16(1) + le16(bits) + le32(0) +
           le32(uint32_t(pixels.size())) + le32(2835) + le32(2835) + le32(0) + le32(0);
    // The pixels follow the 14-byte file header and the 40-byte information header directly,
    // matching the offset 54 written above.
    return out + pixels;
}

}  // namespace fixtures
