/*
 * Tests of cImage, whose copies share one state of pixels and attributes, so a change made through
 * one holder shows through every other. Create, Reset and DeepCopy move a holder onto a state of
 * its own and leave the other holders the old one. Clear and the setters act on the shared state.
 * The tests also pin the byte cap checked by IsShapeAllowed, the unpadded row layout behind
 * GetPixelAt, and the written area that writes note and TakeWritten hands out once. The defaults
 * of cRect, RgbColor, UnionRect and cImageList are checked as well.
 */
#include "graphics/image.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <utility>

namespace {

TEST(Image, NewImageHasDefaultsAndNoPixels)
{
    cImage image;
    EXPECT_EQ(image.GetChannels(), 0);
    EXPECT_EQ(image.GetWidth(), 0);
    EXPECT_EQ(image.GetHeight(), 0);
    EXPECT_EQ(image.GetByteSize(), 0);
    EXPECT_EQ(image.GetX(), 0);
    EXPECT_EQ(image.GetY(), 0);
    EXPECT_EQ(image.GetOpacity(), 255);
    EXPECT_STREQ(image.GetTitle(), "");
    EXPECT_STREQ(image.GetText(), "");
    EXPECT_EQ(image.GetBlendMode(), kBlendNormal);
    EXPECT_EQ(image.GetPixels(), nullptr);
    EXPECT_EQ(image.GetPixelAt(0, 0), nullptr);
    // GetImage returns the object itself, so code holding any cImage can reach it through this
    // call.
    EXPECT_EQ(&image.GetImage(), &image);
}

TEST(Image, CreateGivesZeroFilledPixelsOfTheProductSize)
{
    cImage image;
    image.SetPosition(4, 5);
    image.SetTitle("old");
    // 3 channels x 7 x 5 gives 105 bytes. Create replaces the state, so the position and title set
    // just before are dropped as well.
    ASSERT_TRUE(image.Create(3, 7, 5));
    EXPECT_EQ(image.GetChannels(), 3);
    EXPECT_EQ(image.GetWidth(), 7);
    EXPECT_EQ(image.GetHeight(), 5);
    EXPECT_EQ(image.GetByteSize(), 105);
    // The new state starts from the defaults.
    EXPECT_EQ(image.GetX(), 0);
    EXPECT_STREQ(image.GetTitle(), "");
    const uint8_t* p = image.GetPixels();
    ASSERT_NE(p, nullptr);
    for (int i = 0; i < 105; ++i) {
        ASSERT_EQ(p[i], 0) << "byte " << i;
    }
}

TEST(Image, CreateRefusesBadSizes)
{
    struct Case {
        int32_t channels, width, height;
        int32_t keptChannels, keptWidth, keptHeight;
    };
    // Each case starts from a valid 1x2x2 image. The kept columns show that a zero width or height
    // keeps the requested shape with no pixels, while any other refusal clears all three to zero.
    // 4 x 16384 x 8192 is 2^29 bytes and is allowed elsewhere, so the 8193-row case adds one
    // 65536-byte row past the cap.
    const Case cases[] = {
        {3, 0, 600, 3, 0, 600},  // a zero size keeps the three values
        {1, 5, 0, 1, 5, 0},
        {0, 5, 5, 0, 0, 0},
        {5, 5, 5, 0, 0, 0},
        {-1, 5, 5, 0, 0, 0},
        {3, -4, 5, 0, 0, 0},
        {3, 5, -4, 0, 0, 0},
        {4, 16384, 8193, 0, 0, 0},  // one row past the byte cap
        {1, int32_t(cImage::kMaxByteSize) + 1, 1, 0, 0, 0},
        {1, 1, int32_t(cImage::kMaxByteSize) + 1, 0, 0, 0},
        {4, 0x40000000, 0x40000000, 0, 0, 0},  // the 32-bit product would wrap to 0
        {3, 0x7FFFFFFF, 3, 0, 0, 0},
    };
    for (const Case& c : cases) {
        cImage image;
        ASSERT_TRUE(image.Create(1, 2, 2));
        // The last two cases only fail if the byte count is not taken from a wrapped 32-bit
        // product: 4 x 2^30 x 2^30 wraps to 0, and 3 x 0x7FFFFFFF overflows int32_t.
        EXPECT_FALSE(image.Create(c.channels, c.width, c.height))
            << c.channels << " " << c.width << " " << c.height;
        EXPECT_EQ(image.GetChannels(), c.keptChannels);
        EXPECT_EQ(image.GetWidth(), c.keptWidth);
        EXPECT_EQ(image.GetHeight(), c.keptHeight);
        EXPECT_EQ(image.GetByteSize(), 0);
        EXPECT_EQ(image.GetPixels(), nullptr);
    }
}

TEST(Image, SizesAreBoundOnlyByTheByteCount)
{
    // Long in either direction, as a scrolling background is.
    for (auto [width, height] : {std::pair{3, 40000}, std::pair{40000, 3}}) {
        cImage image;
        ASSERT_TRUE(image.Create(2, width, height));
        // Rows carry no padding, so the byte size is exactly channels x width x height: 2 x 3 x
        // 40000 = 240000 either way round.
        EXPECT_EQ(image.GetByteSize(), 2 * width * height);
        uint8_t* last = image.GetPixelAt(width - 1, height - 1);
        ASSERT_NE(last, nullptr);
        // The last pixel starts one pixel, that is two bytes, before the end of the buffer.
        EXPECT_EQ(last - image.GetPixels(), 2 * width * height - 2);
    }
    const int64_t cap = cImage::kMaxByteSize;
    EXPECT_TRUE(cImage::IsShapeAllowed(1, cap, 1));
    EXPECT_TRUE(cImage::IsShapeAllowed(4, 16384, 8192));
    // IsShapeAllowed accepts an empty shape that Create refuses. A zero product does not pass
    // everything: the last case has zero height yet is refused for its width of INT32_MAX.
    EXPECT_TRUE(cImage::IsShapeAllowed(3, 600, 0));  // no pixels at all
    EXPECT_FALSE(cImage::IsShapeAllowed(1, cap + 1, 1));
    // 4 x (cap / 4) x 2 is about twice the cap.
    EXPECT_FALSE(cImage::IsShapeAllowed(4, cap / 4, 2));
    EXPECT_FALSE(cImage::IsShapeAllowed(5, 1, 1));
    EXPECT_FALSE(cImage::IsShapeAllowed(3, INT32_MAX, 0));
}

TEST(Image, CopiesShareEveryField)
{
    cImage a;
    ASSERT_TRUE(a.Create(4, 3, 2));
    // a, b and c end up on one state, so the changes made through b below are checked through a
    // and c.
    cImage b(a);
    cImage c;
    c = b;
    b.SetPosition(10, -20);
    b.SetOpacity(77);
    b.SetTitle("frame");
    b.SetText("words");
    b.SetBlendMode(kBlendScreen);
    // Writing through one holder's pixel pointer reaches the shared buffer itself.
    b.GetPixels()[5] = 9;
    for (const cImage* image : {&a, &c}) {
        EXPECT_EQ(image->GetX(), 10);
        EXPECT_EQ(image->GetY(), -20);
        EXPECT_EQ(image->GetOpacity(), 77);
        EXPECT_STREQ(image->GetTitle(), "frame");
        EXPECT_STREQ(image->GetText(), "words");
        EXPECT_EQ(image->GetBlendMode(), kBlendScreen);
        EXPECT_EQ(image->GetPixels(), b.GetPixels());
        EXPECT_EQ(image->GetPixels()[5], 9);
    }
}

TEST(Image, SelfAssignmentKeepsTheState)
{
    cImage a;
    ASSERT_TRUE(a.Create(1, 2, 2));
    a.SetTitle("kept");
    cImage& alias = a;
    // Self-assignment, both direct and from a holder of the same state, must leave the title and
    // the pixel buffer in place.
    a = alias;
    cImage b(a);
    a = b;  // already shared
    EXPECT_STREQ(a.GetTitle(), "kept");
    EXPECT_EQ(a.GetPixels(), b.GetPixels());
}

TEST(Image, CreateAndResetLeaveOtherHoldersTheOldState)
{
    cImage a;
    ASSERT_TRUE(a.Create(3, 2, 2));
    a.GetPixels()[0] = 42;
    cImage b(a);
    // Create gives b a fresh state, so a keeps its 3 channels and the byte 42.
    ASSERT_TRUE(b.Create(1, 1, 1));
    EXPECT_EQ(a.GetChannels(), 3);
    EXPECT_EQ(a.GetPixels()[0], 42);
    EXPECT_NE(a.GetPixels(), b.GetPixels());

    cImage c(a);
    c.SetOpacity(5);
    // Reset returns c to the defaults of a new image, opacity 255 included. a keeps the opacity 5
    // that was set through c before the reset.
    c.Reset();
    EXPECT_EQ(c.GetChannels(), 0);
    EXPECT_EQ(c.GetPixels(), nullptr);
    EXPECT_EQ(c.GetOpacity(), 255);
    EXPECT_EQ(a.GetOpacity(), 5);
    EXPECT_EQ(a.GetPixels()[0], 42);
}

TEST(Image, DeepCopyCopiesPixelsOnlyIntoAStateOfItsOwn)
{
    cImage source;
    ASSERT_TRUE(source.Create(2, 3, 2));
    for (int i = 0; i < source.GetByteSize(); ++i) {
        source.GetPixels()[i] = uint8_t(i * 17 + 1);
    }
    source.SetPosition(3, 4);
    source.SetOpacity(9);
    source.SetTitle("t");
    source.SetText("x");
    source.SetBlendMode(kBlendDarken);

    cImage copy;
    cImage sharer(copy);
    ASSERT_TRUE(copy.DeepCopy(source));
    EXPECT_EQ(sharer.GetPixels(), nullptr);  // the old state went on with its other holder
    EXPECT_EQ(copy.GetChannels(), 2);
    EXPECT_EQ(copy.GetWidth(), 3);
    EXPECT_EQ(copy.GetHeight(), 2);
    // DeepCopy takes the shape and the 2 x 3 x 2 = 12 bytes. It takes none of the position,
    // opacity, title, text or blend mode, which come back as defaults.
    ASSERT_NE(copy.GetPixels(), source.GetPixels());
    EXPECT_EQ(std::memcmp(copy.GetPixels(), source.GetPixels(), 12), 0);
    EXPECT_EQ(copy.GetX(), 0);
    EXPECT_EQ(copy.GetY(), 0);
    EXPECT_EQ(copy.GetOpacity(), 255);
    EXPECT_STREQ(copy.GetTitle(), "");
    EXPECT_STREQ(copy.GetText(), "");
    EXPECT_EQ(copy.GetBlendMode(), kBlendNormal);

    // A holder of the same state gets a copy of its own too.
    cImage same(source);
    ASSERT_TRUE(same.DeepCopy(source));
    EXPECT_NE(same.GetPixels(), source.GetPixels());
    EXPECT_EQ(std::memcmp(same.GetPixels(), source.GetPixels(), 12), 0);
}

TEST(Image, DeepCopyFailures)
{
    cImage empty;
    cImage image;
    ASSERT_TRUE(image.Create(1, 2, 2));
    // Copying from an image without pixels fails, and the target is left empty rather than keeping
    // its old 1x2x2 pixels.
    EXPECT_FALSE(image.DeepCopy(empty));
    EXPECT_EQ(image.GetPixels(), nullptr);
    EXPECT_EQ(image.GetChannels(), 0);
}

TEST(Image, DeepCopyFromItselfKeepsTheImage)
{
    cImage image;
    ASSERT_TRUE(image.Create(1, 2, 2));
    image.GetPixels()[3] = 200;
    image.SetTitle("self");
    uint8_t* before = image.GetPixels();
    // Copying from itself counts as success and keeps the same buffer, byte values and title.
    EXPECT_TRUE(image.DeepCopy(image));
    EXPECT_EQ(image.GetPixels(), before);
    EXPECT_EQ(image.GetPixels()[3], 200);
    EXPECT_STREQ(image.GetTitle(), "self");
}

TEST(Image, ClearZeroesSharedPixels)
{
    cImage a;
    ASSERT_TRUE(a.Create(4, 2, 2));
    std::memset(a.GetPixels(), 0xAB, 16);
    cImage b(a);
    b.SetOpacity(3);
    // Clear zeroes the bytes of the shared buffer, so a sees zeros. The opacity set through b
    // stays as it was.
    b.Clear();
    for (int i = 0; i < 16; ++i) {
        ASSERT_EQ(a.GetPixels()[i], 0) << "byte " << i;
    }
    EXPECT_EQ(a.GetOpacity(), 3);
    cImage empty;
    empty.Clear();  // nothing to clear, nothing breaks
    EXPECT_EQ(empty.GetPixels(), nullptr);
}

TEST(Image, PixelAtAddressesUnpaddedRows)
{
    // Expected offsets are (y x width + x) x channels with no row padding. For example, 3
    // channels, width 5, at (4, 3) gives (3 x 5 + 4) x 3 = 57.
    const struct {
        int32_t channels, width, height, x, y;
        ptrdiff_t offset;
    } cases[] = {
        {4, 10, 3, 0, 0, 0},
        {4, 10, 3, 2, 1, 48},
        {3, 5, 4, 4, 3, 57},
        {1, 7, 2, 6, 1, 13},
        {2, 3, 3, 1, 2, 14},
    };
    for (const auto& c : cases) {
        cImage image;
        ASSERT_TRUE(image.Create(c.channels, c.width, c.height));
        const cImage& read = image;
        EXPECT_EQ(image.GetPixelAt(c.x, c.y) - image.GetPixels(), c.offset)
            << c.channels << " channels at " << c.x << "," << c.y;
        // The const and non-const GetPixelAt return the same address.
        EXPECT_EQ(read.GetPixelAt(c.x, c.y), image.GetPixelAt(c.x, c.y));
    }
}

void ExpectRect(const cRect& got, const cRect& want, const char* what)
{
    EXPECT_TRUE(got.x == want.x && got.y == want.y && got.w == want.w && got.h == want.h)
        << what << ": " << got.x << "," << got.y << " " << got.w << "x" << got.h << ", expected " << want.x << ","
        << want.y << " " << want.w << "x" << want.h;
}

TEST(Image, WritesAreNotedWhereTheyHappen)
{
    cImage image;
    ASSERT_TRUE(image.Create(3, 20, 10));
    // Create notes the whole new image as written. TakeWritten returns the noted area once, then
    // an empty rectangle.
    ExpectRect(image.TakeWritten(), cRect(0, 0, 20, 10), "new pixels");
    ExpectRect(image.TakeWritten(), cRect(), "taken");

    // Reading changes nothing; a part to write is noted, held inside the image and joined.
    const uint64_t version = image.GetVersion();
    const cImage& read = image;
    EXPECT_NE(read.GetPixels(), nullptr);
    EXPECT_NE(read.GetPixelAt(3, 4), nullptr);
    EXPECT_EQ(image.GetVersion(), version);
    ExpectRect(image.TakeWritten(), cRect(), "after reading");
    // GetPixelsToWrite returns the address of the part's top-left pixel and notes the part. Parts
    // are joined and clipped to the 20x10 image: (2,3,4,1) and (15,8,10,10) give x 2 to 20 and y 3
    // to 10, that is (2, 3, 18, 7). The version changes on such a write but not on reads.
    EXPECT_EQ(image.GetPixelsToWrite(2, 3, 4, 1), read.GetPixelAt(2, 3));
    image.GetPixelsToWrite(15, 8, 10, 10);
    EXPECT_NE(image.GetVersion(), version);
    ExpectRect(image.TakeWritten(), cRect(2, 3, 18, 7), "two parts");

    // A writable pointer without a part counts as writing everything, through any holder.
    cImage holder(image);
    // The non-const GetPixelAt and GetPixels hand out a writable pointer with no part named, so
    // the whole image is noted. The note goes on the state shared with image.
    holder.GetPixelAt(1, 1);
    ExpectRect(image.TakeWritten(), cRect(0, 0, 20, 10), "pixel pointer");
    holder.GetPixels();
    ExpectRect(image.TakeWritten(), cRect(0, 0, 20, 10), "pixels pointer");

    // Every state has versions of its own.
    cImage other;
    ASSERT_TRUE(other.Create(3, 20, 10));
    // Two fresh states of the same shape do not start at the same version.
    EXPECT_NE(other.GetVersion(), image.GetVersion());
}

TEST(ImageValues, UnionRectHoldsBothAndSkipsEmptyOnes)
{
    // The union spans x 1 to 12 and y 0 to 6, giving (1, 0, 11, 6). A rectangle with zero width or
    // height is left out instead of stretching the union toward its place.
    ExpectRect(UnionRect(cRect(1, 2, 3, 4), cRect(10, 0, 2, 2)), cRect(1, 0, 11, 6), "apart");
    ExpectRect(UnionRect(cRect(), cRect(5, 5, 1, 1)), cRect(5, 5, 1, 1), "empty first");
    ExpectRect(UnionRect(cRect(5, 5, 1, 1), cRect(50, 50, 0, 9)), cRect(5, 5, 1, 1), "empty second");
    ExpectRect(UnionRect(cRect(-3, -3, 2, 2), cRect(0, 0, 1, 1)), cRect(-3, -3, 4, 4), "negative places");
}

TEST(ImageValues, RectAndColourAndListDefaults)
{
    cRect zero;
    // The OR of the four fields is zero only if each field is zero.
    EXPECT_EQ(zero.x | zero.y | zero.w | zero.h, 0);
    cRect r(1, -2, 3, 4);
    EXPECT_EQ(r.x, 1);
    EXPECT_EQ(r.y, -2);
    EXPECT_EQ(r.w, 3);
    EXPECT_EQ(r.h, 4);

    RgbColor colour{200, 100, 50};
    EXPECT_EQ(colour.r, 200);
    EXPECT_EQ(colour.g, 100);
    EXPECT_EQ(colour.b, 50);

    cImageList list;
    EXPECT_TRUE(list.frames.empty());
    EXPECT_EQ(list.fps, 0);
    EXPECT_EQ(list.loop, 0);
    EXPECT_EQ(list.pingpong, 0);
    cImage frame;
    ASSERT_TRUE(frame.Create(1, 1, 1));
    list.frames.push_back(frame);
    frame.SetTitle("100");
    EXPECT_STREQ(list.frames[0].GetTitle(), "100");  // frames share state with their source
}

}  // namespace
