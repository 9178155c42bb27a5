/*
 * Reads and writes the tests' reference PNG files through libpng's simplified png_image interface.
 * Grey maps to one channel and colour to three in B, G, R order. Both functions answer false on
 * any failure.
 */
#include "test_png.h"

#include <png.h>

bool ReadTestPng(const std::string& path, cImage& out)
{
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) {
        return false;
    }
    // A colour source, with or without alpha, is requested as BGR so libpng converts it to three
    // channels. Any grey source becomes one channel.
    const bool grey = (png.format & PNG_FORMAT_FLAG_COLOR) == 0;
    png.format = grey ? PNG_FORMAT_GRAY : PNG_FORMAT_BGR;
    // Stride 0 makes libpng treat rows as packed, width times channels bytes each.
    if (!out.Create(grey ? 1 : 3, static_cast<int32_t>(png.width), static_cast<int32_t>(png.height)) ||
        !png_image_finish_read(&png, nullptr, out.GetPixels(), 0, nullptr)) {
        // A failed read frees libpng's state and empties the image, so no half-filled picture is
        // returned.
        png_image_free(&png);
        out.Reset();
        return false;
    }
    return true;
}

bool WriteTestPng(const std::string& path, const cImage& image)
{
    const int channels = image.GetChannels();
    if (!image.GetPixels() || (channels != 1 && channels != 3)) {
        return false;
    }
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.GetWidth());
    png.height = static_cast<png_uint_32>(image.GetHeight());
    png.format = channels == 1 ? PNG_FORMAT_GRAY : PNG_FORMAT_BGR;
    return png_image_write_to_file(&png, path.c_str(), 0, image.GetPixels(), 0, nullptr) != 0;
}
