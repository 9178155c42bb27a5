#include "graphics/decoders/image_loader_psd.h"

#include "foundation/debug_log.h"
#include "foundation/sjis.h"
#include "foundation/stream.h"
#include "graphics/decoders/decode_budget.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <vector>

class cImageLoaderPSD::impl {
public:
    class cChannel {
    public:
        uint8_t slot = 4;  // 0 alpha, 1 blue, 2 green, 3 red, 4 not usable
        uint32_t recordedLength = 0;
        std::vector<uint8_t> pixels;  // raw rows, or PackBits rows without their byte counts
        uint8_t compressed = 0;       // 0 raw, 1 PackBits
        std::vector<uint32_t> rowLengths;
    };

    class cInfo {
    public:
        std::string name;
        std::string text;
        int32_t left = 0;
        int32_t top = 0;
        int32_t width = 0;
        int32_t height = 0;
        int32_t opacity = 255;
        int32_t channelCount = 0;
        cChannel channels[4];
        BlendMode blendMode = kBlendNormal;
    };

    cInfo composite;
    std::vector<smart_ptr<cInfo>> layers;

    bool ReadHeaderPSD(cStream& stream);
    bool ReadLayersPSD(cStream& section);
    bool ReadCompositePSD(cStream& stream);
    // The layer's image counts against the budget of its file.
    static bool LayerToImage(cImage& image, const cInfo& info, cDecodeBudget& budget);
};

namespace {

bool Skip(cStream& stream, uint64_t n)
{
    return n <= stream.GetRemaining() && stream.Seek(cStream::kSeekCurrent, int64_t(n));
}

bool ReadByte(cStream& stream, uint8_t& value)
{
    char c = 0;
    if (!stream.ReadByte(c)) {
        return false;
    }
    value = uint8_t(c);
    return true;
}

bool ReadSigned16(cStream& stream, int32_t& value)
{
    uint16_t bits = 0;
    if (!ReadBE16(stream, bits)) {
        return false;
    }
    value = int16_t(bits);
    return true;
}

// n bytes into a buffer of their own; the count is checked against the stream before anything
// is allocated.
bool ReadBlock(cStream& stream, uint64_t n, std::vector<uint8_t>& out)
{
    if (n == 0 || n > stream.GetRemaining()) {
        return false;
    }
    out.resize(size_t(n));
    return stream.Read(out.data(), uint32_t(n));
}

// Row byte counts of a PackBits channel; their sum is the channel's data length.
bool ReadRowLengths(cStream& stream, int32_t height, std::vector<uint32_t>& rows, uint64_t& total)
{
    if (uint64_t(height) * 2 > stream.GetRemaining()) {
        return false;
    }
    rows.resize(size_t(height));
    total = 0;
    for (uint32_t& n : rows) {
        uint16_t v = 0;
        if (!ReadBE16(stream, v)) {
            return false;
        }
        n = v;
        total += v;
    }
    return true;
}

// The text of a legacy type-tool block, positioned after its signature and version: a fixed
// preamble, font and style tables passed over, then lines of 16-bit character codes.
bool ReadLegacyText(cStream& block, std::string& text)
{
    uint16_t version = 0;
    uint16_t fonts = 0;
    if (!Skip(block, 54) || !ReadBE16(block, version) || !ReadBE16(block, fonts)) {
        return false;
    }
    for (uint16_t f = 0; f < fonts; ++f) {
        // Mark and type (6), three names (length byte each), script (2), design axes.
        if (!Skip(block, 6)) {
            return false;
        }
        for (int k = 0; k < 3; ++k) {
            uint8_t n = 0;
            if (!ReadByte(block, n) || !Skip(block, n)) {
                return false;
            }
        }
        uint32_t axes = 0;
        if (!Skip(block, 2) || !ReadBE32(block, axes) || !Skip(block, uint64_t(axes) * 4)) {
            return false;
        }
    }
    uint16_t styles = 0;
    if (!ReadBE16(block, styles) || !Skip(block, uint64_t(styles) * (version <= 5 ? 27 : 26))) {
        return false;
    }
    uint16_t lines = 0;
    if (!Skip(block, 26) || !ReadBE16(block, lines)) {
        return false;
    }
    std::string result;
    for (uint16_t line = 0; line < lines; ++line) {
        uint32_t count = 0;
        // Each character takes four bytes: its code and two bytes not used.
        if (!ReadBE32(block, count) || !Skip(block, 4) || uint64_t(count) * 4 > block.GetRemaining()) {
            return false;
        }
        std::u16string codes(count, u'\0');
        for (char16_t& code : codes) {
            uint16_t v = 0;
            if (!ReadBE16(block, v) || !Skip(block, 2)) {
                return false;
            }
            code = char16_t(v);
        }
        if (line > 0) {
            result += '\n';
        }
        result += CodesToSjis(codes);
    }
    text = result;
    return true;
}

// PackBits turns two bytes into at most 128: whatever a file declares, a compressed channel fills
// at most this many bytes for each byte it holds.
constexpr uint64_t kPackBitsMostPerByte = 64;

// Whether every channel's data could fill the layer's area; a raw channel holds it whole. A
// layer larger than its data can fill (rows left empty) is refused before its image is made, so
// a small file never costs more than a real picture of its size.
bool CanFill(const cImageLoaderPSD::impl::cInfo& info, uint64_t area)
{
    for (int32_t c = 0; c < info.channelCount; ++c) {
        const cImageLoaderPSD::impl::cChannel& channel = info.channels[c];
        if (channel.compressed && area > kPackBitsMostPerByte * channel.pixels.size()) {
            return false;
        }
    }
    return true;
}

uint8_t SlotOfLayerChannel(int32_t id)
{
    switch (id) {
    case -1:
        return 0;
    case 0:
        return 3;
    case 1:
        return 2;
    case 2:
        return 1;
    default:
        return 4;
    }
}

}  // namespace

BlendMode BlendKeyToMode(const char* key)
{
    static constexpr struct {
        char key[5];
        BlendMode mode;
    } kModes[] = {
        {"norm", kBlendNormal},  {"mul ", kBlendMultiply},   {"scrn", kBlendScreen},
        {"over", kBlendSoftLight}, {"div ", kBlendDodge},    {"idiv", kBlendBurn},
        {"dark", kBlendDarken},  {"lite", kBlendLighten},    {"diff", kBlendDifference},
        {"smud", kBlendExclusion}, {"hLit", kBlendHardLight}, {"sLit", kBlendSoftLightScreen},
    };
    for (const auto& m : kModes) {
        if (std::memcmp(m.key, key, 4) == 0) {
            return m.mode;
        }
    }
    char shown[5] = {key[0], key[1], key[2], key[3], 0};
    DebugLog("エラー／イメージ：サポート外の合成モード(%s)", shown);
    return kBlendNone;
}

bool UnpackBits(uint8_t* out, const uint8_t* in, size_t capacity, size_t length)
{
    size_t o = 0;
    size_t i = 0;
    while (i < length) {
        const int n = int8_t(in[i++]);
        if (n == -128) {
            continue;
        }
        if (n < 0) {
            const size_t run = size_t(1 - n);
            if (i >= length || run > capacity - o) {
                return false;
            }
            std::memset(out + o, in[i++], run);
            o += run;
        } else {
            const size_t run = size_t(n) + 1;
            if (run > length - i || run > capacity - o) {
                return false;
            }
            std::memcpy(out + o, in + i, run);
            i += run;
            o += run;
        }
    }
    return true;
}

bool cImageLoaderPSD::impl::ReadLayersPSD(cStream& section)
{
    // The section starts with the length of its layer part, which is not needed.
    int32_t count = 0;
    if (!Skip(section, 4) || !ReadSigned16(section, count)) {
        return false;
    }
    // A negative count only says that the first alpha channel holds the merged transparency.
    count = count < 0 ? -count : count;
    // Position, channel count, signature, key, flags and extra length take 34 bytes a layer.
    if (uint64_t(count) * 34 > section.GetRemaining()) {
        return false;
    }
    layers.clear();
    for (int32_t i = 0; i < count; ++i) {
        layers.push_back(smart_ptr<cInfo>(new cInfo));
    }
    for (smart_ptr<cInfo>& layer : layers) {
        cInfo& info = *layer.Get();
        int32_t top = 0, left = 0, bottom = 0, right = 0;
        uint16_t channels = 0;
        if (!ReadBE32(section, top) || !ReadBE32(section, left) || !ReadBE32(section, bottom) ||
            !ReadBE32(section, right) || !ReadBE16(section, channels)) {
            return false;
        }
        const int64_t width = int64_t(right) - left;
        const int64_t height = int64_t(bottom) - top;
        // Beyond the image model's cap a layer could never become an image.
        if (channels > 4 || !cImage::IsShapeAllowed(channels ? channels : 1, width, height)) {
            return false;
        }
        info.left = left;
        info.top = top;
        info.width = int32_t(width);
        info.height = int32_t(height);
        info.channelCount = channels;
        for (int32_t c = 0; c < info.channelCount; ++c) {
            int32_t id = 0;
            if (!ReadSigned16(section, id) || !ReadBE32(section, info.channels[c].recordedLength)) {
                return false;
            }
            info.channels[c].slot = SlotOfLayerChannel(id);
        }
        char signature[4];
        char key[4];
        uint8_t opacity = 0;
        uint32_t extra = 0;
        // Signature, blend key, opacity, clipping, flags, filler, extra data length.
        if (!section.Read(signature, 4) || std::memcmp(signature, "8BIM", 4) != 0 || !section.Read(key, 4) ||
            !ReadByte(section, opacity) || !Skip(section, 3) || !ReadBE32(section, extra) ||
            extra > section.GetRemaining()) {
            return false;
        }
        info.blendMode = BlendKeyToMode(key);
        info.opacity = opacity;

        cStream block(section, extra);
        uint32_t maskLength = 0;
        uint32_t rangesLength = 0;
        uint8_t nameLength = 0;
        if (!ReadBE32(block, maskLength) || !Skip(block, maskLength) || !ReadBE32(block, rangesLength) ||
            !Skip(block, rangesLength) || !ReadByte(block, nameLength)) {
            return false;
        }
        info.name.assign(nameLength, '\0');
        // The name with its length byte fills a multiple of four bytes.
        const uint32_t padding = (nameLength + 1) % 4 ? 4 - (nameLength + 1) % 4 : 0;
        if ((nameLength && !block.Read(info.name.data(), nameLength)) || !Skip(block, padding)) {
            return false;
        }
        // Only a legacy text block right after the name is looked at.
        char tag[8];
        if (block.GetRemaining() >= 8 && block.Read(tag, 8) && std::memcmp(tag, "8BIMtySh", 8) == 0) {
            std::string text;
            if (!Skip(block, 8)) {
                return false;
            }
            if (ReadLegacyText(block, text)) {
                info.text = text;
            }
        }
    }

    for (smart_ptr<cInfo>& layer : layers) {
        cInfo& info = *layer.Get();
        for (int32_t c = 0; c < info.channelCount; ++c) {
            cChannel& channel = info.channels[c];
            uint16_t compression = 0;
            if (channel.slot == 4 || !ReadBE16(section, compression) || compression > 1) {
                return false;
            }
            channel.compressed = uint8_t(compression);
            uint64_t n = uint64_t(info.width) * uint64_t(info.height);
            if (channel.compressed && !ReadRowLengths(section, info.height, channel.rowLengths, n)) {
                return false;
            }
            if (!ReadBlock(section, n, channel.pixels)) {
                return false;
            }
        }
    }
    return true;
}

bool cImageLoaderPSD::impl::ReadCompositePSD(cStream& stream)
{
    uint16_t compression = 0;
    if (!ReadBE16(stream, compression) || compression > 1) {
        return false;
    }
    // Stored red, green, blue, then alpha; with PackBits every channel's row counts come first.
    static constexpr uint8_t kSlots[4] = {3, 2, 1, 0};
    uint64_t lengths[4] = {};
    for (int32_t i = 0; i < composite.channelCount; ++i) {
        cChannel& channel = composite.channels[i];
        channel.slot = kSlots[i];
        channel.compressed = uint8_t(compression);
        lengths[i] = uint64_t(composite.width) * uint64_t(composite.height);
        if (channel.compressed && !ReadRowLengths(stream, composite.height, channel.rowLengths, lengths[i])) {
            return false;
        }
        channel.recordedLength = uint32_t(lengths[i]);
    }
    for (int32_t i = 0; i < composite.channelCount; ++i) {
        if (!ReadBlock(stream, lengths[i], composite.channels[i].pixels)) {
            return false;
        }
    }
    return true;
}

bool cImageLoaderPSD::impl::ReadHeaderPSD(cStream& stream)
{
    uint16_t version = 0;
    uint16_t channels = 0;
    int32_t height = 0;
    int32_t width = 0;
    uint16_t depth = 0;
    uint16_t mode = 0;
    if (!ReadBE16(stream, version) || version != 1 || !Skip(stream, 6) || !ReadBE16(stream, channels) ||
        !ReadBE32(stream, height) || !ReadBE32(stream, width) || !ReadBE16(stream, depth) ||
        !ReadBE16(stream, mode)) {
        return false;
    }
    if (channels == 0 || width <= 0 || height <= 0 || depth != 8) {
        return false;
    }
    // Colour-mode data and image resources are passed over.
    for (int k = 0; k < 2; ++k) {
        uint32_t n = 0;
        if (!ReadBE32(stream, n) || !Skip(stream, n)) {
            return false;
        }
    }
    uint32_t sectionLength = 0;
    if (!ReadBE32(stream, sectionLength)) {
        return false;
    }
    layers.clear();
    if (sectionLength != 0) {
        std::vector<uint8_t> bytes;
        if (!ReadBlock(stream, sectionLength, bytes)) {
            return false;
        }
        cStream section(bytes.data(), sectionLength);
        if (!ReadLayersPSD(section)) {
            return false;
        }
    }
    if (channels >= 5) {
        return false;
    }
    composite.channelCount = channels;
    composite.left = composite.top = 0;
    composite.width = width;
    composite.height = height;
    composite.blendMode = kBlendNormal;
    composite.opacity = 255;
    composite.name.clear();
    composite.text.clear();
    return ReadCompositePSD(stream);
}

bool cImageLoaderPSD::impl::LayerToImage(cImage& image, const cInfo& info, cDecodeBudget& budget)
{
    const int32_t count = info.channelCount;
    const uint64_t area = uint64_t(info.width) * uint64_t(info.height);
    const uint64_t bytes = uint64_t(count) * area;
    if (count >= 1 && count <= 4 &&
        (!cImage::IsShapeAllowed(count, info.width, info.height) || !CanFill(info, area) || !budget.Keep(bytes) ||
         !image.Create(count, info.width, info.height))) {
        return false;
    }
    if (!budget.Fits(uint64_t(info.width))) {
        return false;
    }
    image.SetPosition(info.left, info.top);
    image.SetOpacity(info.opacity);
    image.SetBlendMode(info.blendMode);
    image.SetTitle(info.name);
    image.SetText(info.text);
    const size_t width = size_t(info.width);
    std::vector<uint8_t> row(count > 0 ? width : 0);
    for (int32_t c = 0; c < count; ++c) {
        const cChannel& channel = info.channels[c];
        // Three-channel images have no alpha byte, so their blue, green, red sit one lower.
        const int32_t byte = count == 3 ? channel.slot - 1 : channel.slot;
        if (channel.slot == 4 || byte < 0 || byte >= count) {
            return false;
        }
        const uint8_t* in = channel.pixels.data();
        for (int32_t y = 0; y < info.height; ++y) {
            const uint8_t* source = in;
            if (channel.compressed) {
                const uint32_t n = channel.rowLengths[size_t(y)];
                // A row that decodes short leaves the rest of it 0.
                std::fill(row.begin(), row.end(), uint8_t(0));
                if (!UnpackBits(row.data(), in, width, n)) {
                    return false;
                }
                in += n;
                source = row.data();
            } else {
                in += width;
            }
            uint8_t* out = image.GetPixelAt(0, y) + byte;
            for (size_t x = 0; x < width; ++x) {
                out[x * size_t(count)] = source[x];
            }
        }
    }
    return true;
}

cImageLoaderPSD::cImageLoaderPSD() : m_impl(new impl) {}
cImageLoaderPSD::~cImageLoaderPSD() = default;

bool cImageLoaderPSD::Load(cStream& stream, cImage& image)
{
    return DecodeWithoutThrowing([&] {
        cDecodeBudget budget;
        return stream.Seek(cStream::kSeekStart, 0) && IsPSD(stream) && m_impl->ReadHeaderPSD(stream) &&
               impl::LayerToImage(image, m_impl->composite, budget);
    });
}

bool cImageLoaderPSD::LoadList(cStream& stream, cImageList& list)
{
    return DecodeWithoutThrowing([&] {
        if (!stream.Seek(cStream::kSeekStart, 0) || !IsPSD(stream) || !m_impl->ReadHeaderPSD(stream)) {
            return false;
        }
        cDecodeBudget budget;
        if (m_impl->layers.empty()) {
            list.frames.assign(1, cImage());
            return impl::LayerToImage(list.frames[0], m_impl->composite, budget);
        }
        list.frames.assign(m_impl->layers.size(), cImage());
        for (size_t i = 0; i < m_impl->layers.size(); ++i) {
            if (!impl::LayerToImage(list.frames[i], *m_impl->layers[i].Get(), budget)) {
                return false;
            }
        }
        return true;
    });
}
