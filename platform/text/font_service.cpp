#include "platform/text/font_service.h"

#include "platform/text/codepage.h"
#include "platform/text/cp932_bytes.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>
#include <vector>

namespace platform {

namespace {

// The Windows font mapper's default for a height of 0: 12 points at 96 dots per inch.
constexpr double kDefaultEmPixels = 16.0;
// Glyphs are asked for at eight times their size.
constexpr int kScale = 8;
// Synthetic bold widens every stroke by one pixel of the 8x grid (26.6 units).
constexpr FT_Pos kBoldStrength = 64;

// Windows face names the system asks for, and the installed faces that stand in for them.
struct FaceAlias {
    const char* name;
    const char* family;
};
constexpr FaceAlias kFaceAliases[] = {
    {"ＭＳ ゴシック", "IPAGothic"},   {"MS Gothic", "IPAGothic"},
    {"ＭＳ Ｐゴシック", "IPAPGothic"}, {"MS PGothic", "IPAPGothic"},
    {"ＭＳ 明朝", "IPAMincho"},       {"MS Mincho", "IPAMincho"},
    {"ＭＳ Ｐ明朝", "IPAPMincho"},     {"MS PMincho", "IPAPMincho"},
};

// FreeType's library lives for the whole process and is never torn down: fonts held by static
// objects are released during exit processing, in no order relative to a static library holder.
FT_Library Library()
{
    static FT_Library library = [] {
        FT_Library lib = nullptr;
        if (FT_Init_FreeType(&lib) != 0) {
            lib = nullptr;
        }
        return lib;
    }();
    return library;
}

struct FaceChoice {
    std::string file;
    int index = 0;
    std::string family;
    int weight = FC_WEIGHT_REGULAR;
};

std::string PatternString(FcPattern* pattern, const char* object)
{
    FcChar8* value = nullptr;
    if (FcPatternGetString(pattern, object, 0, &value) != FcResultMatch || !value) {
        return {};
    }
    return reinterpret_cast<const char*>(value);
}

// A Japanese TrueType face: the named one (or the face standing in for it) when installed, else
// the one fontconfig likes best for Japanese.
bool FontconfigReady()
{
    static const bool ready = FcInit() == FcTrue;
    return ready;
}

bool ChooseFace(const std::string& name, bool bold, FaceChoice& out)
{
    if (!FontconfigReady()) {
        return false;
    }
    FcPattern* pattern = FcPatternCreate();
    for (const FaceAlias& alias : kFaceAliases) {
        if (EqualAsciiNoCase(name, alias.name)) {
            FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(alias.family));
        }
    }
    if (!name.empty()) {
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    }
    FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcFontSet* fonts = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result);
    FcPatternDestroy(pattern);
    if (!fonts) {
        return false;
    }
    bool found = false;
    for (int i = 0; i < fonts->nfont && !found; ++i) {
        FcPattern* font = fonts->fonts[i];
        FcLangSet* langs = nullptr;
        if (PatternString(font, FC_FONTFORMAT) != "TrueType" ||
            FcPatternGetLangSet(font, FC_LANG, 0, &langs) != FcResultMatch ||
            FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>("ja")) == FcLangDifferentLang) {
            continue;
        }
        out.file = PatternString(font, FC_FILE);
        out.family = PatternString(font, FC_FAMILY);
        if (out.file.empty()) {
            continue;
        }
        FcPatternGetInteger(font, FC_INDEX, 0, &out.index);
        FcPatternGetInteger(font, FC_WEIGHT, 0, &out.weight);
        found = true;
    }
    FcFontSetDestroy(fonts);
    return found;
}

// The character of every CP932 code: one conversion per code that can start a character, done
// once. A code whose conversion fails or gives more than one character maps to 0.
std::vector<char16_t> BuildCodeTable()
{
    std::vector<char16_t> table(0x10000, 0);
    auto convert = [&](uint16_t code, std::string_view bytes) {
        std::string utf8;
        if (!Cp932ToUtf8(bytes, utf8)) {
            return;
        }
        const auto* u = reinterpret_cast<const unsigned char*>(utf8.data());
        char32_t c = 0;
        if (utf8.size() == 1 && u[0] < 0x80) {
            c = u[0];
        } else if (utf8.size() == 2 && (u[0] & 0xE0) == 0xC0) {
            c = (char32_t{u[0]} & 0x1F) << 6 | (u[1] & 0x3F);
        } else if (utf8.size() == 3 && (u[0] & 0xF0) == 0xE0) {
            c = (char32_t{u[0]} & 0x0F) << 12 | (char32_t{u[1]} & 0x3F) << 6 | (u[2] & 0x3F);
        }
        table[code] = static_cast<char16_t>(c);
    };
    for (unsigned lead = 1; lead < 0x100; ++lead) {
        const char one[1] = {static_cast<char>(lead)};
        if (!IsCp932Lead(static_cast<uint8_t>(lead))) {
            convert(static_cast<uint16_t>(lead), std::string_view(one, 1));
            continue;
        }
        for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
            const char two[2] = {static_cast<char>(lead), static_cast<char>(trail)};
            convert(static_cast<uint16_t>(lead << 8 | trail), std::string_view(two, 2));
        }
    }
    return table;
}

FT_Pos RoundPixels(FT_Pos value26d6)
{
    return (value26d6 + 32) >> 6;
}

}  // namespace

struct Font::State {
    FT_Face face = nullptr;
    FontMetrics metrics;
    bool emboldened = false;
    bool vertical = false;
    bool rotated = false;
    FT_Matrix rotation{};
    std::string file;
    std::string family;

    // The last glyph rendered, so that a size request followed by the bitmap request renders once.
    bool cached = false;
    uint16_t cachedCode = 0;
    GlyphMetrics glyph;
    std::vector<uint8_t> bits;

    ~State()
    {
        if (face) {
            FT_Done_Face(face);
        }
    }

    bool Render(uint16_t code);
};

std::unique_ptr<Font> Font::Open(const char* face, int32_t height, int32_t weight, int32_t escapement)
{
    if (!face || !Library() || height > kMaxFontHeight || height < -kMaxFontHeight) {
        return nullptr;
    }
    auto state = std::make_unique<State>();
    std::string_view name(face);
    if (!name.empty() && name.front() == '@') {
        state->vertical = true;
        name.remove_prefix(1);
    }
    const bool bold = weight >= 700;
    // A name that is no CP932 text (cut inside a character) names no face: any Japanese one does.
    std::string utf8;
    if (!Cp932ToUtf8(name, utf8)) {
        utf8.clear();
    }
    FaceChoice choice;
    if (!ChooseFace(utf8, bold, choice)) {
        return nullptr;
    }
    if (FT_New_Face(Library(), choice.file.c_str(), choice.index, &state->face) != 0) {
        state->face = nullptr;
        return nullptr;
    }
    FT_Face ft = state->face;
    if (!FT_IS_SCALABLE(ft) || ft->units_per_EM == 0 ||
        FT_Select_Charmap(ft, FT_ENCODING_UNICODE) != 0) {
        return nullptr;
    }
    state->file = choice.file;
    state->family = choice.family;
    state->emboldened = bold && choice.weight < FC_WEIGHT_DEMIBOLD && !(ft->style_flags & FT_STYLE_FLAG_BOLD);

    // The cell a positive height measures is the face's Windows ascent plus descent.
    double winAscent = ft->ascender;
    double winDescent = -ft->descender;
    if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(ft, FT_SFNT_OS2));
        os2 && os2->usWinAscent + os2->usWinDescent > 0) {
        winAscent = os2->usWinAscent;
        winDescent = os2->usWinDescent;
    }
    const double upem = ft->units_per_EM;
    if (winAscent + winDescent <= 0) {
        winAscent = upem;
        winDescent = 0;
    }
    double em = kDefaultEmPixels;
    if (height > 0) {
        em = height * upem / (winAscent + winDescent);
        state->metrics.ascent = static_cast<int32_t>(std::lround(winAscent * height / (winAscent + winDescent)));
        state->metrics.descent = height - state->metrics.ascent;
    } else {
        if (height < 0) {
            em = -height;
        }
        state->metrics.ascent = static_cast<int32_t>(std::lround(winAscent * em / upem));
        state->metrics.descent = static_cast<int32_t>(std::lround(winDescent * em / upem));
    }
    const auto em8 = static_cast<FT_F26Dot6>(std::lround(em * kScale * 64));
    if (em8 < 64 || FT_Set_Char_Size(ft, 0, em8, 72, 72) != 0) {
        return nullptr;
    }
    if (escapement % 3600 != 0) {
        const double angle = escapement / 10.0 * M_PI / 180.0;
        const auto c = static_cast<FT_Fixed>(std::lround(std::cos(angle) * 65536));
        const auto s = static_cast<FT_Fixed>(std::lround(std::sin(angle) * 65536));
        state->rotated = true;
        state->rotation = FT_Matrix{c, -s, s, c};
    }
    return std::unique_ptr<Font>(new Font(std::move(state)));
}

Font::Font(std::unique_ptr<State> state) : m_state(std::move(state)) {}

Font::~Font() = default;

FontMetrics Font::GetMetrics() const
{
    return m_state->metrics;
}

const std::string& Font::GetFile() const
{
    return m_state->file;
}

const std::string& Font::GetFamily() const
{
    return m_state->family;
}

bool Font::IsSyntheticBold() const
{
    return m_state->emboldened;
}

uint32_t Font::GetGlyphBitmap(uint16_t code, GlyphMetrics& metrics, void* buffer, uint32_t size)
{
    State& s = *m_state;
    if (!s.cached || s.cachedCode != code) {
        s.cached = false;
        if (!s.Render(code)) {
            return kGlyphError;
        }
        s.cached = true;
        s.cachedCode = code;
    }
    metrics = s.glyph;
    const auto bytes = static_cast<uint32_t>(s.bits.size());
    if (buffer && bytes > 0) {
        if (size < bytes) {
            return kGlyphError;
        }
        std::memcpy(buffer, s.bits.data(), bytes);
    }
    return bytes;
}

bool Font::State::Render(uint16_t code)
{
    const char16_t unicode = CodeToUnicode(code);
    if (unicode == 0) {
        return false;
    }
    // A character the face lacks gets the face's missing-glyph shape (index 0), as on Windows.
    const FT_UInt index = FT_Get_Char_Index(face, unicode);
    FT_Int32 flags = FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_MONO;
    if (vertical) {
        flags |= FT_LOAD_VERTICAL_LAYOUT;
    }
    if (FT_Load_Glyph(face, index, flags) != 0 || face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) {
        return false;
    }
    FT_GlyphSlot slot = face->glyph;
    const FT_Glyph_Metrics m = slot->metrics;
    FT_Vector advance{m.horiAdvance, 0};
    if (emboldened) {
        FT_Outline_EmboldenXY(&slot->outline, kBoldStrength, 0);
        advance.x += kBoldStrength;
    }
    if (rotated) {
        FT_Outline_Transform(&slot->outline, &rotation);
        FT_Vector_Transform(&advance, &rotation);
    }
    // An empty outline still renders a one-pixel bitmap; it has no ink.
    const bool blank = slot->outline.n_contours == 0;
    if (!blank && FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0) {
        return false;
    }
    const FT_Bitmap& bitmap = slot->bitmap;
    glyph = GlyphMetrics{};
    glyph.originX = slot->bitmap_left;
    glyph.originY = slot->bitmap_top;
    glyph.cellIncX = static_cast<int32_t>(RoundPixels(advance.x));
    glyph.cellIncY = static_cast<int32_t>(RoundPixels(advance.y));
    if (vertical) {
        // Upright glyphs in a column one cell wide: the vertical origin (the glyph's top centre)
        // sits on the column's middle line. Origins are reported so that the engine's vertical
        // placement (origin x + descent, minus origin y) lands the ink there.
        const int32_t column = kScale * (metrics.ascent + metrics.descent);
        const auto vx = static_cast<int32_t>(RoundPixels(m.horiBearingX - m.vertBearingX));
        const auto vy = static_cast<int32_t>(RoundPixels(m.horiBearingY + m.vertBearingY));
        const int32_t inkLeft = column / 2 + slot->bitmap_left - vx;
        const int32_t inkTop = vy - slot->bitmap_top;
        glyph.originX = inkLeft - kScale * metrics.descent;
        glyph.originY = -inkTop;
        glyph.cellIncX = 0;
        glyph.cellIncY = -static_cast<int32_t>(RoundPixels(m.vertAdvance));
    }
    bits.clear();
    if (blank || bitmap.width == 0 || bitmap.rows == 0) {
        return true;
    }
    if (bitmap.pixel_mode != FT_PIXEL_MODE_MONO) {
        return false;
    }
    glyph.blackBoxX = bitmap.width;
    glyph.blackBoxY = bitmap.rows;
    const uint64_t rowBytes = (uint64_t{bitmap.width} + 31) / 32 * 4;
    const uint64_t total = rowBytes * bitmap.rows;
    if (total >= kGlyphError) {
        return false;
    }
    bits.assign(total, 0);
    const size_t inkBytes = (bitmap.width + 7) / 8;
    const int pitch = bitmap.pitch;
    for (unsigned row = 0; row < bitmap.rows; ++row) {
        // A negative pitch stores the rows bottom first.
        const unsigned from = pitch >= 0 ? row : bitmap.rows - 1 - row;
        const uint8_t* src = bitmap.buffer + static_cast<ptrdiff_t>(from) * (pitch >= 0 ? pitch : -pitch);
        std::memcpy(&bits[row * rowBytes], src, inkBytes);
    }
    return true;
}

char16_t CodeToUnicode(uint16_t code)
{
    static const std::vector<char16_t> table = BuildCodeTable();
    return table[code];
}

std::string FindFontFamily(const char* face)
{
    std::string utf8;
    if (!face || !Cp932ToUtf8(face, utf8)) {
        utf8.clear();
    }
    FaceChoice choice;
    return ChooseFace(utf8, false, choice) ? choice.family : std::string();
}

std::vector<std::string> ListFontFamilies()
{
    std::vector<std::string> families;
    if (!FontconfigReady()) {
        return families;
    }
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_FAMILYLANG, FC_SPACING, FC_FONTFORMAT, nullptr);
    FcFontSet* fonts = FcFontList(nullptr, pattern, objects);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    if (!fonts) {
        return families;
    }
    for (int i = 0; i < fonts->nfont; ++i) {
        FcPattern* font = fonts->fonts[i];
        // Half-width and full-width cells (dual), one cell (mono) and character cells are all the
        // fixed pitch of a Windows font; a missing spacing is proportional.
        int spacing = FC_PROPORTIONAL;
        FcPatternGetInteger(font, FC_SPACING, 0, &spacing);
        if (PatternString(font, FC_FONTFORMAT) != "TrueType" || spacing < FC_DUAL) {
            continue;
        }
        // The family's Japanese name where it has one, as a Japanese system lists it.
        std::string name = PatternString(font, FC_FAMILY);
        FcChar8* value = nullptr;
        for (int n = 0; FcPatternGetString(font, FC_FAMILYLANG, n, &value) == FcResultMatch; ++n) {
            FcChar8* family = nullptr;
            if (value && std::string_view(reinterpret_cast<const char*>(value)) == "ja" &&
                FcPatternGetString(font, FC_FAMILY, n, &family) == FcResultMatch && family) {
                name = reinterpret_cast<const char*>(family);
                break;
            }
        }
        const std::string english = PatternString(font, FC_FAMILY);
        for (const FaceAlias& alias : kFaceAliases) {
            if (english == alias.family) {
                name = alias.name;
                break;
            }
        }
        std::string cp932;
        if (name.empty() || name.front() == '@' || !Utf8ToCp932(name, cp932)) {
            continue;
        }
        if (std::find(families.begin(), families.end(), cp932) == families.end()) {
            families.push_back(cp932);
        }
    }
    FcFontSetDestroy(fonts);
    return families;
}

}  // namespace platform
