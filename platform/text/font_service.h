#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Fonts for the engine's own glyph path: a face found by name through fontconfig, rendered by
// FreeType as one-bit bitmaps at eight times the size, with the metrics a Windows font reports.
// Main thread only.
namespace platform {

// Text metrics of an open font, in pixels.
struct FontMetrics {
    int32_t ascent = 0;
    int32_t descent = 0;
};

// Metrics of one glyph on the 8x grid, in 8x pixels. The origin is the top-left corner of the
// black box seen from the pen, y counting upward; the cell increment is the pen's move.
struct GlyphMetrics {
    uint32_t blackBoxX = 0;
    uint32_t blackBoxY = 0;
    int32_t originX = 0;
    int32_t originY = 0;
    int32_t cellIncX = 0;
    int32_t cellIncY = 0;
};

// The result of a glyph request that could not be served.
inline constexpr uint32_t kGlyphError = 0xFFFFFFFFu;

// Faces larger than this many pixels are refused: at 8x their bitmaps would run to gigabytes.
inline constexpr int32_t kMaxFontHeight = 2048;

class Font {
public:
    // face: CP932 bytes. height > 0 is the cell height (ascent + descent), height < 0 the em
    // height, 0 the default size. weight 700 or more asks for bold, which is made by emboldening
    // the outlines when the face has no bold style. escapement rotates the glyphs, in tenths of a
    // degree counterclockwise. A name beginning with "@" picks the same face for vertical text:
    // glyphs stay upright and are stacked down a column as wide as the cell height.
    // Null when no Japanese face can be opened or the height is out of range.
    static std::unique_ptr<Font> Open(const char* face, int32_t height, int32_t weight, int32_t escapement);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    FontMetrics GetMetrics() const;

    // One-bit bitmap of the character with Shift-JIS code `code` (lead << 8 | trail, or a single
    // byte) at 8x: rows of the black box top first, each padded to a multiple of 4 bytes, the
    // leftmost pixel in the high bit. Without a buffer returns the byte size the bitmap needs;
    // with one, copies the bitmap and returns the byte size, or kGlyphError when size is smaller.
    // 0 for a glyph without ink. kGlyphError for a code that is no CP932 character or a glyph the
    // face cannot give. A request repeated for the same code renders once.
    uint32_t GetGlyphBitmap(uint16_t code, GlyphMetrics& metrics, void* buffer, uint32_t size);

    // The file and family chosen, UTF-8; for diagnosis and tests.
    const std::string& GetFile() const;
    const std::string& GetFamily() const;
    bool IsSyntheticBold() const;

    struct State;

private:
    explicit Font(std::unique_ptr<State> state);
    std::unique_ptr<State> m_state;
};

// The Unicode character of a CP932 code as above, 0 when the code has none.
char16_t CodeToUnicode(uint16_t code);

// The installed family (UTF-8) a face name (CP932) opens, as Font::Open chooses it; "" when no
// Japanese face is installed.
std::string FindFontFamily(const char* face);

// The families a player may choose for Japanese text, CP932, each once, in fontconfig's listing
// order: outline TrueType fonts for Japanese with fixed-pitch cells (half and full width). Each
// is named by its Japanese name where it has one; a family that stands in for a Windows face
// carries that face's name, so a face stored by the game finds its stand-in in the list.
std::vector<std::string> ListFontFamilies();

}  // namespace platform
