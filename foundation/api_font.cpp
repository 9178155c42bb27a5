#include "foundation/api_font.h"

#include "platform/text/font_service.h"

#include <cstring>
#include <string>

cAPI_Font::cAPI_Font() = default;

cAPI_Font::~cAPI_Font() = default;

bool cAPI_Font::Create(const char* face, int32_t height, bool bold, int32_t escapement)
{
    handle.reset();
    if (!face) {
        face = "";
    }
    this->height = height;
    this->bold = bold ? 1 : 0;
    vertical = face[0] == '@' ? 1 : 0;
    // A name cut inside a double-byte character keeps the lone lead byte, as the fixed-size
    // face-name field does.
    const std::string name(face, strnlen(face, kMaxFaceBytes));
    handle = platform::Font::Open(name.c_str(), height, bold ? 700 : 400, escapement);
    return handle != nullptr;
}
