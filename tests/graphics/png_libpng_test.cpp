// Every PNG layout the decoder accepts, written by libpng with every filter in play, must decode
// to what libpng itself reads with expansion to 8 bits, 16-bit samples cut to their high byte,
// blue-green-red order and alpha first. The layouts it refuses must be refused.
#include "decoder_test_util.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <random>

namespace {

// One PNG layout: a colour type code as png_set_IHDR takes it and the bits each sample holds.
struct Layout {
    int colourType;
    int depth;
};

// Samples per pixel for a colour type: 2 gives three, 4 gives two, 6 gives four, and any other
// type (grey, palette index) gives one.
int Samples(int colourType)
{
    return colourType == 2 ? 3 : colourType == 4 ? 2 : colourType == 6 ? 4 : 1;
}

// Packed rows with some structure (gradients and noise) so that libpng picks varied filters.
std::vector<std::string> MakeRows(const Layout& layout, uint32_t width, uint32_t height, std::mt19937& random)
{
    const int samples = Samples(layout.colourType);
    // Palette layouts keep every value inside the palette that WriteWithLibpng builds, for example
    // 15 at depth 4. Other layouts use the full sample range, 65535 at depth 16.
    const uint32_t maxValue = layout.colourType == 3 ? (1u << std::min(layout.depth, 8)) - 1 : (1u << layout.depth) - 1;
    std::vector<std::string> rows;
    for (uint32_t y = 0; y < height; ++y) {
        // Bytes per packed row, rounded up. A 7-pixel grey row at depth 2 holds 14 bits, so it
        // takes 2 bytes and leaves the last 2 bits zero.
        std::string row((size_t(width) * samples * layout.depth + 7) / 8, '\0');
        for (uint32_t x = 0; x < width * uint32_t(samples); ++x) {
            // Every third row is pure noise. The others are a gradient with a little noise, so
            // libpng's filter choice changes from row to row.
            uint32_t v = (y % 3 == 0) ? uint32_t(random()) : (x * 37 + y * 11 + (random() & 3));
            v %= maxValue + 1;
            size_t bit = size_t(x) * layout.depth;
            if (layout.depth == 16) {
                row[bit / 8] = char(v >> 8);
                row[bit / 8 + 1] = char(v);
            } else if (layout.depth == 8) {
                row[bit / 8] = char(v);
            } else {
                // Samples narrower than a byte are packed from the high bit down. At depth 2,
                // sample x=1 starts at bit 2 and is shifted left by 8-2-2=4. This works only
                // because the row starts zeroed, so OR-ing the sample in leaves its neighbours
                // alone.
                row[bit / 8] = char(uint8_t(row[bit / 8]) | (v << (8 - layout.depth - bit % 8)));
            }
        }
        rows.push_back(row);
    }
    return rows;
}

// libpng write callback: appends each chunk of output to the std::string passed as the io pointer.
void WriteToString(png_structp png, png_bytep data, png_size_t n)
{
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), n);
}

std::string WriteWithLibpng(const Layout& layout, uint32_t width, uint32_t height, bool interlaced,
                            const std::vector<std::string>& rows)
{
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng jumps back here on any write error. The structs are freed and an empty file is
    // returned, which the decoder then sees as input.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        ADD_FAILURE() << "libpng could not write the fixture";
        return {};
    }
    png_set_write_fn(png, &out, WriteToString, nullptr);
    png_set_IHDR(png, info, width, height, layout.depth, layout.colourType,
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // With every filter allowed, libpng may pick a different filter for each row, so the decoder's
    // handling of each one is exercised.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_ALL_FILTERS);
    std::vector<png_color> palette;
    if (layout.colourType == 3) {
        // The palette has 2^depth entries, one for every index MakeRows can emit.
        for (int i = 0; i < (1 << layout.depth); ++i) {
            palette.push_back({png_byte(i * 7), png_byte(255 - i), png_byte(i * 13 + 5)});
        }
        png_set_PLTE(png, info, palette.data(), int(palette.size()));
    }
    png_write_info(png, info);
    // For Adam7 this returns the pass count. Each pass is fed every full row, and libpng takes
    // from each row only the pixels of that pass.
    const int passes = interlaced ? png_set_interlace_handling(png) : 1;
    for (int pass = 0; pass < passes; ++pass) {
        for (const std::string& row : rows) {
            png_write_row(png, reinterpret_cast<png_const_bytep>(row.data()));
        }
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

struct Reader {
    const std::string* bytes;
    size_t at;
};

// libpng read callback over a Reader. The bounds check comes before the copy, and png_error jumps
// back to ReadWithLibpng's setjmp. The subtraction cannot wrap because at never passes the size.
void ReadFromString(png_structp png, png_bytep data, png_size_t n)
{
    Reader* reader = static_cast<Reader*>(png_get_io_ptr(png));
    if (n > reader->bytes->size() - reader->at) {
        png_error(png, "read past the end");
    }
    std::memcpy(data, reader->bytes->data() + reader->at, n);
    reader->at += n;
}

// libpng's reading of the file, brought into the engine's layout by its own transforms.
std::vector<uint8_t> ReadWithLibpng(const std::string& file, uint32_t width, uint32_t height)
{
    Reader reader{&file, 0};
    std::vector<uint8_t> pixels;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        ADD_FAILURE() << "libpng could not read the fixture";
        return {};
    }
    png_set_read_fn(png, &reader, ReadFromString);
    png_read_info(png, info);
    const int type = png_get_color_type(png, info);
    // Palette images become RGB and grey below 8 bits is widened, so every layout reaches 8 bits
    // per sample before the 16-bit strip, BGR order and alpha swap.
    if (type == PNG_COLOR_TYPE_PALETTE) {
        png_set_palette_to_rgb(png);
    }
    if (type == PNG_COLOR_TYPE_GRAY && png_get_bit_depth(png, info) < 8) {
        png_set_expand_gray_1_2_4_to_8(png);
    }
    png_set_strip_16(png);
    png_set_bgr(png);
    png_set_swap_alpha(png);
    // Applies the transforms to info, so rowbytes gives the size of a transformed row rather than
    // a stored one.
    png_read_update_info(png, info);
    const size_t rowBytes = png_get_rowbytes(png, info);
    EXPECT_EQ(png_get_image_width(png, info), width);
    pixels.resize(rowBytes * height);
    // Rows are read once each in order. This matches only non-interlaced files, which are the only
    // ones passed in here.
    for (uint32_t y = 0; y < height; ++y) {
        png_read_row(png, pixels.data() + y * rowBytes, nullptr);
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return pixels;
}

// The layouts the decoder must accept. One-bit layouts and interlaced files are checked as
// refusals below.
const Layout kAccepted[] = {
    {0, 2}, {0, 4}, {0, 8}, {0, 16}, {2, 8}, {2, 16}, {3, 2}, {3, 4}, {3, 8}, {4, 8}, {4, 16}, {6, 8}, {6, 16},
};

}  // namespace

TEST(PngLibpngCrossCheck, EveryAcceptedLayoutDecodesToLibpngsPixels)
{
    // A fixed seed makes every fixture the same on each run.
    std::mt19937 random(2024);
    // A 1x1 image plus odd widths, so packed rows end in partly used bytes.
    const std::pair<uint32_t, uint32_t> sizes[] = {{1, 1}, {7, 5}, {33, 17}, {100, 9}};
    for (const Layout& layout : kAccepted) {
        for (auto [width, height] : sizes) {
            SCOPED_TRACE(::testing::Message() << "colour type " << layout.colourType << ", depth " << layout.depth
                                              << ", " << width << "x" << height);
            std::string file = WriteWithLibpng(layout, width, height, false, MakeRows(layout, width, height, random));
            std::vector<uint8_t> expected = ReadWithLibpng(file, width, height);
            cImage image;
            ASSERT_TRUE(DecodeImage(file, image));
            EXPECT_TRUE(SamePixels(expected, image));
        }
    }
}

TEST(PngLibpngCrossCheck, RefusedLayoutsAreRefused)
{
    std::mt19937 random(5);
    // One-bit files get the size of their header and zero pixels.
    for (int type : {0, 3}) {
        Layout layout{type, 1};
        SCOPED_TRACE(type);
        cImage image;
        // The one-bit refusal still leaves the header's 9x4 size in the image, with every pixel
        // zero.
        EXPECT_FALSE(DecodeImage(WriteWithLibpng(layout, 9, 4, false, MakeRows(layout, 9, 4, random)), image));
        EXPECT_EQ(image.GetWidth(), 9);
        EXPECT_EQ(image.GetHeight(), 4);
        EXPECT_TRUE(AllZero(image));
    }
    // Interlaced files are refused at the header, whatever their layout.
    for (const Layout& layout : kAccepted) {
        SCOPED_TRACE(::testing::Message() << "interlaced colour type " << layout.colourType << ", depth "
                                          << layout.depth);
        cImage image;
        EXPECT_FALSE(DecodeImage(WriteWithLibpng(layout, 9, 4, true, MakeRows(layout, 9, 4, random)), image));
        // The refusal happens before any pixel buffer is made, so none exists.
        EXPECT_EQ(image.GetPixels(), nullptr);
    }
}
