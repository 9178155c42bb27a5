#pragma once
#include "graphics/image.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

// Small images from inline bytes, and their bytes back, for the raster tests.
inline cImage MakeImage(int channels, int width, int height, const std::vector<uint8_t>& bytes = {})
{
    cImage image;
    EXPECT_TRUE(image.Create(channels, width, height));
    if (!bytes.empty()) {
        EXPECT_EQ(bytes.size(), size_t(image.GetByteSize()));
        std::memcpy(image.GetPixels(), bytes.data(), bytes.size());
    }
    return image;
}

// One pixel of `channels` bytes repeated over a width x height image.
inline cImage FilledImage(int channels, int width, int height, const std::vector<uint8_t>& pixel)
{
    cImage image = MakeImage(channels, width, height);
    for (int i = 0; i < width * height; ++i) {
        std::memcpy(image.GetPixels() + i * channels, pixel.data(), size_t(channels));
    }
    return image;
}

inline std::vector<uint8_t> Bytes(const cImage& image)
{
    const uint8_t* p = image.GetPixels();
    return p ? std::vector<uint8_t>(p, p + image.GetByteSize()) : std::vector<uint8_t>{};
}

inline std::vector<uint8_t> PixelBytes(const cImage& image, int x, int y)
{
    const uint8_t* p = image.GetPixelAt(x, y);
    return std::vector<uint8_t>(p, p + image.GetChannels());
}

// Byte-by-byte comparison naming the first differing index.
inline void ExpectBytes(const std::vector<uint8_t>& got, const std::vector<uint8_t>& expected)
{
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
        ASSERT_EQ(int(got[i]), int(expected[i])) << "byte " << i;
    }
}
