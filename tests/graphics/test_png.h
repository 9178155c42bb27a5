#pragma once
#include "graphics/image.h"

#include <string>

// Reference PNG files for the tests, through libpng (the engine's own decoder is not used to
// check itself). 1-channel images are grey, 3-channel images colour (stored B, G, R in the image).
bool ReadTestPng(const std::string& path, cImage& out);
bool WriteTestPng(const std::string& path, const cImage& image);
