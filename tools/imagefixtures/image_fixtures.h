#pragma once
// Image file writers for tests and sample games. Each returns the whole file as bytes. They
// follow the formats' public descriptions and share no code with the engine's decoders, so a
// decoder is never checked against itself.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fixtures {

// One PNG or MNG chunk: length, type, data, CRC-32 over type and data.
std::string Chunk(std::string_view type, std::string_view data);
// A zlib stream; level 0 gives stored blocks only.
std::string Deflate(std::string_view raw, int level = 6);
std::string BigEndian32(uint32_t value);
std::string BigEndian16(uint16_t value);

// Filter choice for every row of a PNG: one type for all rows, or kCycleFilters to use
// none, sub, up, average and Paeth in turn, row by row.
constexpr int kCycleFilters = -1;

struct PngImage {
    uint32_t width = 1;
    uint32_t height = 1;
    uint8_t depth = 8;
    uint8_t colourType = 6;
    // width x height x samples-per-pixel values, in file order, each below 2^depth.
    std::vector<uint16_t> samples;
    std::vector<std::array<uint8_t, 3>> palette;  // red, green, blue; written when not empty
    std::vector<std::pair<std::string, std::string>> texts;  // tEXt keyword and value
    int filter = kCycleFilters;
    int level = 6;
    uint32_t idatSize = 8192;  // compressed bytes per IDAT chunk
    uint8_t interlace = 0;     // written as given; pixel data is always laid out plainly
};

// Samples per pixel of a PNG colour type (0 for a type that does not exist).
int SamplesPerPixel(uint8_t colourType);

// The filtered rows of an image before compression: a filter-type byte and the packed row.
std::string FilteredRows(const PngImage& image);
// IHDR, PLTE, tEXt, IDAT and IEND, without the signature.
std::string PngChunks(const PngImage& image);
std::string EncodePng(const PngImage& image);
extern const char kPngSignature[9];
extern const char kMngSignature[9];

struct MngFrame {
    PngImage image;
    bool defi = false;  // a DEFI chunk before the frame
    int32_t x = 0;
    int32_t y = 0;
};

// MHDR (frame size, ticks per second, zero counts), the frames with their DEFI chunks, an
// optional TERM (its first byte given, -1 for none) and MEND.
std::string EncodeMng(uint32_t width, uint32_t height, int32_t ticksPerSecond, const std::vector<MngFrame>& frames,
                      int termAction = -1);

// An uncompressed bitmap from rows given top-down, each width x bits / 8 bytes; the file stores
// them bottom-up padded to four bytes.
std::string EncodeBmp(int32_t width, int32_t height, uint16_t bits, std::string_view topDownRows);

// PackBits of one row: runs of three or more equal bytes become repeats, the rest literals.
std::string PackBits(std::string_view row);

struct PsdChannel {
    int16_t id = 0;     // -1 alpha, 0 red, 1 green, 2 blue, -2 user mask
    std::string bytes;  // width x height samples, rows top-down
};

struct PsdLayer {
    int32_t top = 0;
    int32_t left = 0;
    int32_t bottom = 0;
    int32_t right = 0;
    std::vector<PsdChannel> channels;
    char key[5] = "norm";
    uint8_t opacity = 255;
    std::string name;
    std::vector<std::u16string> textLines;  // a legacy type-tool block when not empty
    uint8_t textVersion = 6;                // version of that block (5 or less adds a style byte)
    bool packBits = false;
};

struct PsdFile {
    uint16_t version = 1;
    uint16_t depth = 8;
    int32_t width = 1;
    int32_t height = 1;
    std::vector<std::string> composite;  // one plane per channel: red, green, blue, alpha
    bool compositePackBits = false;
    std::vector<PsdLayer> layers;
    bool negativeLayerCount = false;
    std::string imageResources;  // passed-over bytes
};

std::string EncodePsd(const PsdFile& file);

}  // namespace fixtures
