#pragma once
// Shared by the decoder tests: decoding from bytes held in a string, and pixel comparison that
// names the first differing byte.
#include "foundation/stream.h"
#include "graphics/decoders/image_loader.h"
#include "graphics/image.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

inline bool DecodeImage(std::string bytes, cImage& image)
{
    cStream stream(bytes.data(), uint32_t(bytes.size()));
    return ReadImage(stream, image);
}

inline bool DecodeList(std::string bytes, cImageList& list)
{
    cStream stream(bytes.data(), uint32_t(bytes.size()));
    return ReadImageList(stream, list);
}

inline std::vector<uint8_t> PixelBytes(const cImage& image)
{
    const uint8_t* p = image.GetPixels();
    return p ? std::vector<uint8_t>(p, p + image.GetByteSize()) : std::vector<uint8_t>();
}

// Size first, then every byte, reporting the first index that differs.
inline ::testing::AssertionResult SamePixels(const std::vector<uint8_t>& expected, const cImage& image)
{
    std::vector<uint8_t> actual = PixelBytes(image);
    if (actual.size() != expected.size()) {
        return ::testing::AssertionFailure() << "size " << actual.size() << ", expected " << expected.size();
    }
    for (size_t i = 0; i < actual.size(); ++i) {
        if (actual[i] != expected[i]) {
            return ::testing::AssertionFailure() << "byte " << i << " is " << int(actual[i]) << ", expected "
                                                 << int(expected[i]);
        }
    }
    return ::testing::AssertionSuccess();
}

inline bool AllZero(const cImage& image)
{
    for (uint8_t b : PixelBytes(image)) {
        if (b != 0) {
            return false;
        }
    }
    return image.GetPixels() != nullptr;
}
