#pragma once
#include <cstdint>
#include <memory>

namespace platform {
class Font;
}

// One font of the system's glyph path. Create makes a Shift-JIS TrueType font (weight 700 when
// bold, else 400); a face name beginning with "@" makes the vertical variant of that face.
class cAPI_Font {
public:
    // Longest face name kept; a longer one is cut.
    static constexpr int kMaxFaceBytes = 31;

    cAPI_Font();
    ~cAPI_Font();
    cAPI_Font(const cAPI_Font&) = delete;
    cAPI_Font& operator=(const cAPI_Font&) = delete;

    // Releases a font it holds, records height, bold and the vertical flag, then makes the font;
    // false when none could be made. height > 0 is the cell height (ascent + descent), < 0 the
    // em height; escapement in tenths of a degree.
    bool Create(const char* face, int32_t height, bool bold, int32_t escapement);

    // Null when no font is held.
    platform::Font* GetHandle() const { return handle.get(); }
    int32_t GetHeight() const { return height; }
    bool IsBold() const { return bold != 0; }
    bool IsVertical() const { return vertical != 0; }

private:
    std::unique_ptr<platform::Font> handle;
    int32_t height = 0;
    uint8_t bold = 0;
    uint8_t vertical = 0;
};
