#include "graphics/raster/surface.h"
#include "graphics/raster/transfer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// Rows of a 3-byte frame and of a 4-byte surface, each with padding after its pixels, so that
// the rows' ends and the padding between them can be checked.
struct Buffers {
    Buffers(int32_t width, int32_t height)
        : width(width), height(height), srcStride(width * 3 + 5), dstStride(width * 4 + 12),
          src(size_t(srcStride) * height), dst(size_t(dstStride) * height, 0xA5)
    {
        uint32_t x = 7;
        for (uint8_t& byte : src) {
            x = x * 1103515245u + 12345u;
            byte = uint8_t(x >> 16);
        }
    }
    cRect Write() { return WriteChangedPixels(dst.data(), dstStride, src.data(), srcStride, width, height); }
    uint8_t* Source(int32_t x, int32_t y) { return &src[size_t(y) * srcStride + size_t(x) * 3]; }

    // Every pixel as (b, g, r, 255), every padding byte untouched.
    void ExpectSurfaceHoldsTheFrame(const char* what)
    {
        for (int32_t y = 0; y < height; ++y) {
            for (int32_t i = 0; i < dstStride; ++i) {
                const uint8_t got = dst[size_t(y) * dstStride + i];
                const int32_t x = i / 4;
                const uint8_t want = x >= width ? 0xA5 : (i % 4 == 3 ? 255 : Source(x, y)[i % 4]);
                ASSERT_EQ(got, want) << what << ", width " << width << ", row " << y << ", byte " << i;
            }
        }
    }

    int32_t width, height, srcStride, dstStride;
    std::vector<uint8_t> src, dst;
};

// With the 128-bit routines and with the 256-bit ones (where the processor has them).
class Surface : public testing::TestWithParam<bool> {
protected:
    void SetUp() override { AllowWideRoutines(GetParam()); }
    void TearDown() override { AllowWideRoutines(true); }
};

INSTANTIATE_TEST_SUITE_P(Widths, Surface, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Wide" : "Narrow"; });

// Widths around the vector groups (4 and 8 pixels, and the bytes the wide form reads ahead).
const int32_t kWidths[] = {1, 3, 4, 5, 7, 8, 9, 10, 11, 12, 13, 16, 17, 21, 33, 800};

TEST_P(Surface, FrameIsWrittenInTheWindowSystemsOrderAndTheWholeChangeReported)
{
    for (int32_t width : kWidths) {
        Buffers b(width, 3);
        cRect changed = b.Write();
        b.ExpectSurfaceHoldsTheFrame("first write");
        EXPECT_EQ(changed.x, 0) << width;
        EXPECT_EQ(changed.y, 0) << width;
        EXPECT_EQ(changed.w, width) << width;
        EXPECT_EQ(changed.h, 3) << width;

        changed = b.Write();
        EXPECT_EQ(changed.w, 0) << "unchanged frame, width " << width;
        EXPECT_EQ(changed.h, 0) << "unchanged frame, width " << width;
    }
}

TEST_P(Surface, ChangedRectangleCoversEveryChangedPixelAndLittleMore)
{
    struct Case {
        int32_t width;
        int32_t x, y;  // the one changed pixel
    };
    const Case cases[] = {{800, 0, 0}, {800, 799, 5}, {800, 403, 2}, {800, 795, 7}, {13, 12, 1}, {9, 8, 0}, {3, 1, 4}};
    for (const Case& c : cases) {
        Buffers b(c.width, 8);
        b.Write();
        b.Source(c.x, c.y)[1] ^= 0x40;  // green
        cRect changed = b.Write();
        b.ExpectSurfaceHoldsTheFrame("after one pixel");
        EXPECT_EQ(changed.y, c.y);
        EXPECT_EQ(changed.h, 1);
        EXPECT_LE(changed.x, c.x) << c.width << " " << c.x;
        EXPECT_GT(changed.x + changed.w, c.x) << c.width << " " << c.x;
        EXPECT_LE(changed.x + changed.w, c.width);
        EXPECT_LE(changed.w, 16) << "two groups of pixels at most";
    }

    // A long run of changed pixels from the middle of a row: the rest of the row is written and
    // reported changed to its end, whatever follows the run.
    for (int32_t width : {200, 203, 800}) {
        Buffers b(width, 4);
        b.Write();
        for (int32_t x = 37; x < 37 + 100; ++x) {
            b.Source(x, 2)[2] ^= 0x10;  // red
        }
        b.Source(width - 1, 2)[0] ^= 0x01;
        cRect changed = b.Write();
        b.ExpectSurfaceHoldsTheFrame("after a run");
        EXPECT_LE(changed.x, 37) << width;
        EXPECT_GT(changed.x, 37 - 16) << width;
        EXPECT_EQ(changed.x + changed.w, width) << width;
        EXPECT_EQ(changed.y, 2) << width;
        EXPECT_EQ(changed.h, 1) << width;
    }

    // Changes in two places give the rectangle around both.
    Buffers b(800, 8);
    b.Write();
    b.Source(10, 1)[0] ^= 1;
    b.Source(700, 6)[2] ^= 1;
    cRect changed = b.Write();
    EXPECT_LE(changed.x, 10);
    EXPECT_GT(changed.x + changed.w, 700);
    EXPECT_EQ(changed.y, 1);
    EXPECT_EQ(changed.h, 6);
}

}  // namespace
