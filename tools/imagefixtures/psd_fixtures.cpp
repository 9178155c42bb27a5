#include "tools/imagefixtures/image_fixtures.h"

#include <stdexcept>

namespace fixtures {

std::string PackBits(std::string_view row)
{
    std::string out;
    size_t i = 0;
    while (i < row.size()) {
        size_t run = 1;
        while (i + run < row.size() && run < 128 && row[i + run] == row[i]) {
            ++run;
        }
        if (run >= 3) {
            out += char(int8_t(1 - int(run)));
            out += row[i];
            i += run;
            continue;
        }
        // Literals up to the next run of three.
        size_t n = 0;
        while (i + n < row.size() && n < 128 &&
               !(i + n + 2 < row.size() && row[i + n] == row[i + n + 1] && row[i + n] == row[i + n + 2])) {
            ++n;
        }
        out += char(n - 1);
        out += row.substr(i, n);
        i += n;
    }
    return out;
}

namespace {

// One channel's compression field and data; PackBits rows are counted first.
std::string ChannelData(std::string_view plane, int32_t width, int32_t height, bool packBits)
{
    if (!packBits) {
        return BigEndian16(0) + std::string(plane);
    }
    std::string counts;
    std::string rows;
    for (int32_t y = 0; y < height; ++y) {
        std::string packed = PackBits(plane.substr(size_t(y) * size_t(width), size_t(width)));
        counts += BigEndian16(uint16_t(packed.size()));
        rows += packed;
    }
    return BigEndian16(1) + counts + rows;
}

// The legacy type-tool block after its key, length and version: the transform (six doubles)
// and eight more bytes, then the font table, the style table, and the text as lines of 16-bit
// codes each followed by two bytes.
std::string LegacyText(const PsdLayer& layer)
{
    std::string out(56, '\0');
    out += BigEndian16(layer.textVersion);   // version of what follows
    out += BigEndian16(1);                   // one font
    out += BigEndian16(0) + BigEndian32(0);  // mark, font type
    for (std::string_view name : {"Font", "Family", "Style"}) {
        out += char(name.size()) + std::string(name);
    }
    out += BigEndian16(0) + BigEndian32(2) + BigEndian32(7) + BigEndian32(9);  // script, two axes
    out += BigEndian16(1);                                                     // one style
    out += std::string(layer.textVersion <= 5 ? 27 : 26, '\x11');
    out += std::string(26, '\x22');  // type, scaling, character count, positions
    out += BigEndian16(uint16_t(layer.textLines.size()));
    for (const std::u16string& line : layer.textLines) {
        out += BigEndian32(uint32_t(line.size())) + BigEndian32(0);  // characters, style run
        for (char16_t code : line) {
            out += BigEndian16(uint16_t(code)) + BigEndian16(0);
        }
    }
    return out;
}

std::string LayerRecord(const PsdLayer& layer)
{
    const int32_t width = layer.right - layer.left;
    const int32_t height = layer.bottom - layer.top;
    std::string out = BigEndian32(uint32_t(layer.top)) + BigEndian32(uint32_t(layer.left)) +
                      BigEndian32(uint32_t(layer.bottom)) + BigEndian32(uint32_t(layer.right)) +
                      BigEndian16(uint16_t(layer.channels.size()));
    for (const PsdChannel& channel : layer.channels) {
        std::string data = ChannelData(channel.bytes, width, height, layer.packBits);
        out += BigEndian16(uint16_t(channel.id)) + BigEndian32(uint32_t(data.size()));
    }
    out += "8BIM" + std::string(layer.key, 4) + char(layer.opacity) + '\0' + '\0' + '\0';
    // Extra data: no mask, no blending ranges, the name padded to a multiple of four with its
    // length byte, then the legacy text block.
    std::string extra = BigEndian32(0) + BigEndian32(0) + char(layer.name.size()) + layer.name;
    extra.append((4 - (layer.name.size() + 1) % 4) % 4, '\0');
    if (!layer.textLines.empty()) {
        std::string text = BigEndian16(1) + LegacyText(layer);
        extra += "8BIMtySh" + BigEndian32(uint32_t(text.size())) + text;
    }
    return out + BigEndian32(uint32_t(extra.size())) + extra;
}

}  // namespace

std::string EncodePsd(const PsdFile& file)
{
    std::string out = "8BPS" + BigEndian16(file.version) + std::string(6, '\0') +
                      BigEndian16(uint16_t(file.composite.size())) + BigEndian32(uint32_t(file.height)) +
                      BigEndian32(uint32_t(file.width)) + BigEndian16(file.depth) + BigEndian16(3);
    out += BigEndian32(0);  // colour-mode data
    out += BigEndian32(uint32_t(file.imageResources.size())) + file.imageResources;
    if (file.layers.empty()) {
        out += BigEndian32(0);
    } else {
        int16_t count = int16_t(file.layers.size());
        std::string info = BigEndian16(uint16_t(file.negativeLayerCount ? -count : count));
        for (const PsdLayer& layer : file.layers) {
            info += LayerRecord(layer);
        }
        for (const PsdLayer& layer : file.layers) {
            for (const PsdChannel& channel : layer.channels) {
                info += ChannelData(channel.bytes, layer.right - layer.left, layer.bottom - layer.top, layer.packBits);
            }
        }
        if (info.size() % 2) {
            info += '\0';
        }
        std::string section = BigEndian32(uint32_t(info.size())) + info + BigEndian32(0);  // no global mask
        out += BigEndian32(uint32_t(section.size())) + section;
    }
    // The composite: one compression field, every channel's row counts, then every channel.
    out += BigEndian16(file.compositePackBits ? 1 : 0);
    std::string counts;
    std::string rows;
    for (const std::string& plane : file.composite) {
        if (plane.size() != size_t(file.width) * size_t(file.height)) {
            throw std::invalid_argument("composite plane size");
        }
        if (!file.compositePackBits) {
            rows += plane;
            continue;
        }
        for (int32_t y = 0; y < file.height; ++y) {
            std::string packed = PackBits(std::string_view(plane).substr(size_t(y) * size_t(file.width), size_t(file.width)));
            counts += BigEndian16(uint16_t(packed.size()));
            rows += packed;
        }
    }
    return out + counts + rows;
}

}  // namespace fixtures
