#include "decoder_test_util.h"
#include "graphics/decoders/image_loader_psd.h"
#include "tools/imagefixtures/image_fixtures.h"

#include <gtest/gtest.h>

#include <cstring>

using fixtures::PsdFile;
using fixtures::PsdLayer;

namespace {

// A 2 x 1 layer at (x, y) whose channels hold 10 * id + pixel index (alpha 200 + index).
PsdLayer Layer(std::vector<int16_t> ids, int32_t x = 0, int32_t y = 0, const char* key = "norm")
{
    PsdLayer layer;
    layer.left = x;
    layer.top = y;
    layer.right = x + 2;
    layer.bottom = y + 1;
    for (int16_t id : ids) {
        uint8_t base = id == -1 ? 200 : uint8_t(10 * id + 10);
        layer.channels.push_back({id, std::string{char(base), char(base + 1)}});
    }
    std::memcpy(layer.key, key, 5);
    return layer;
}

PsdFile File(std::vector<PsdLayer> layers, int channels = 3)
{
    PsdFile file;
    file.width = 2;
    file.height = 1;
    for (int c = 0; c < channels; ++c) {
        file.composite.push_back(std::string{char(100 + c), char(110 + c)});
    }
    file.layers = std::move(layers);
    return file;
}

using fixtures::BigEndian16;
using fixtures::BigEndian32;

// Three PackBits channels of width x height whose first row holds one run of 128 bytes and whose
// other rows are empty: what each channel stores.
std::string SparseChannelData(int32_t height)
{
    std::string rows;
    for (int32_t y = 0; y < height; ++y) {
        rows += BigEndian16(y == 0 ? 2 : 0);
    }
    return rows + "\x81\x07";
}

// A file of a few dozen bytes whose composite declares 3 sparse channels of width x height.
std::string SparseComposite(int32_t width, int32_t height)
{
    std::string out = "8BPS" + BigEndian16(1) + std::string(6, '\0') + BigEndian16(3) + BigEndian32(height) +
                      BigEndian32(width) + BigEndian16(8) + BigEndian16(3);
    out += BigEndian32(0) + BigEndian32(0) + BigEndian32(0);  // colour data, resources, no layers
    out += BigEndian16(1);                                      // PackBits
    std::string data;
    for (int c = 0; c < 3; ++c) {
        std::string channel = SparseChannelData(height);
        out += channel.substr(0, channel.size() - 2);  // every channel's row counts come first
        data += channel.substr(channel.size() - 2);
    }
    return out + data;
}

// A 1 x 1 file with one layer of 3 sparse channels of width x height.
std::string SparseLayer(int32_t width, int32_t height)
{
    const std::string channel = BigEndian16(1) + SparseChannelData(height);
    std::string layers = BigEndian32(0) + BigEndian16(1);  // layer part length (not read), one layer
    layers += BigEndian32(0) + BigEndian32(0) + BigEndian32(uint32_t(height)) + BigEndian32(uint32_t(width));
    layers += BigEndian16(3);
    for (uint16_t id = 0; id < 3; ++id) {
        layers += BigEndian16(id) + BigEndian32(uint32_t(channel.size()));
    }
    layers += std::string("8BIMnorm") + char(255) + std::string(3, '\0');  // opacity, clipping, flags
    layers += BigEndian32(12) + BigEndian32(0) + BigEndian32(0) + std::string(4, '\0');  // no mask, ranges, name
    layers += channel + channel + channel;
    std::string out = "8BPS" + BigEndian16(1) + std::string(6, '\0') + BigEndian16(3) + BigEndian32(1) +
                      BigEndian32(1) + BigEndian16(8) + BigEndian16(3) + BigEndian32(0) + BigEndian32(0);
    return out + BigEndian32(uint32_t(layers.size())) + layers + BigEndian16(0) + "rgb";
}

}  // namespace

TEST(PsdDecoder, LayersBecomeImagesWithTheirProperties)
{
    PsdLayer back = Layer({-1, 0, 1, 2}, 5, 6);
    back.opacity = 128;
    back.name = "abc";  // 3 + 1 bytes: no padding
    PsdLayer front = Layer({0, 1, 2}, -3, 4, "div ");
    front.name = "four";  // 4 + 1 bytes: 3 bytes of padding
    PsdFile file = File({back, front});
    file.negativeLayerCount = true;
    for (bool packBits : {false, true}) {
        SCOPED_TRACE(packBits ? "PackBits" : "raw");
        file.layers[0].packBits = file.layers[1].packBits = packBits;
        cImageList list;
        ASSERT_TRUE(DecodeList(fixtures::EncodePsd(file), list));
        ASSERT_EQ(list.frames.size(), 2u);
        const cImage& b = list.frames[0];
        EXPECT_EQ(b.GetChannels(), 4);
        // Alpha, blue (id 2), green (id 1), red (id 0).
        EXPECT_TRUE(SamePixels({200, 30, 20, 10, 201, 31, 21, 11}, b));
        EXPECT_EQ(b.GetX(), 5);
        EXPECT_EQ(b.GetY(), 6);
        EXPECT_EQ(b.GetOpacity(), 128);
        EXPECT_EQ(b.GetBlendMode(), kBlendNormal);
        EXPECT_STREQ(b.GetTitle(), "abc");
        const cImage& f = list.frames[1];
        EXPECT_EQ(f.GetChannels(), 3);
        EXPECT_TRUE(SamePixels({30, 20, 10, 31, 21, 11}, f));
        EXPECT_EQ(f.GetX(), -3);
        EXPECT_EQ(f.GetBlendMode(), kBlendDodge);
        EXPECT_STREQ(f.GetTitle(), "four");
    }
}

TEST(PsdDecoder, BlendKeysMapToModes)
{
    struct Case {
        const char* key;
        BlendMode mode;
    };
    const Case cases[] = {
        {"norm", kBlendNormal},    {"mul ", kBlendMultiply},     {"scrn", kBlendScreen},
        {"over", kBlendSoftLight}, {"div ", kBlendDodge},        {"idiv", kBlendBurn},
        {"dark", kBlendDarken},    {"lite", kBlendLighten},      {"diff", kBlendDifference},
        {"smud", kBlendExclusion}, {"hLit", kBlendHardLight},    {"sLit", kBlendSoftLightScreen},
        {"lddg", kBlendNone},      {"NORM", kBlendNone},         {"pass", kBlendNone},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BlendKeyToMode(c.key), c.mode) << c.key;
    }
    // Through a file: an unknown key loads a layer that is never drawn.
    cImageList list;
    ASSERT_TRUE(DecodeList(fixtures::EncodePsd(File({Layer({0, 1, 2}, 0, 0, "idiv"), Layer({0, 1, 2}, 0, 0, "lddg")})),
                           list));
    ASSERT_EQ(list.frames.size(), 2u);
    EXPECT_EQ(list.frames[0].GetBlendMode(), kBlendBurn);
    EXPECT_EQ(list.frames[1].GetBlendMode(), kBlendNone);
    EXPECT_NE(list.frames[1].GetPixels(), nullptr);
}

TEST(PsdDecoder, WithoutLayersTheCompositeStandsAlone)
{
    for (bool packBits : {false, true}) {
        SCOPED_TRACE(packBits ? "PackBits" : "raw");
        PsdFile file = File({}, 4);
        file.compositePackBits = packBits;
        cImageList list;
        ASSERT_TRUE(DecodeList(fixtures::EncodePsd(file), list));
        ASSERT_EQ(list.frames.size(), 1u);
        const cImage& image = list.frames[0];
        // Stored red, green, blue, alpha; the image holds alpha, blue, green, red.
        EXPECT_TRUE(SamePixels({103, 102, 101, 100, 113, 112, 111, 110}, image));
        EXPECT_EQ(image.GetX(), 0);
        EXPECT_EQ(image.GetOpacity(), 255);
        EXPECT_EQ(image.GetBlendMode(), kBlendNormal);

        // Load gives the composite even when there are layers.
        file.layers = {Layer({0, 1, 2})};
        cImage composite;
        ASSERT_TRUE(DecodeImage(fixtures::EncodePsd(file), composite));
        EXPECT_TRUE(SamePixels({103, 102, 101, 100, 113, 112, 111, 110}, composite));
    }
}

TEST(PsdDecoder, LegacyTextLayersCarryTheirLines)
{
    for (uint8_t version : {5, 6}) {
        SCOPED_TRACE(int(version));
        PsdLayer layer = Layer({0, 1, 2});
        layer.name = "text";
        layer.textVersion = version;
        // A double-byte code gives its two bytes; a code 0 ends its line.
        layer.textLines = {u"AB", u"CD", std::u16string{u'x', char16_t(0x82A0), u'\0', u'y'}};
        cImageList list;
        ASSERT_TRUE(DecodeList(fixtures::EncodePsd(File({layer})), list));
        ASSERT_EQ(list.frames.size(), 1u);
        EXPECT_EQ(std::string(list.frames[0].GetText()), "AB\nCD\nx\x82\xA0");
    }
    // Without a type-tool block the text stays empty.
    cImageList list;
    ASSERT_TRUE(DecodeList(fixtures::EncodePsd(File({Layer({0, 1, 2})})), list));
    EXPECT_STREQ(list.frames[0].GetText(), "");
}

TEST(PsdDecoder, RefusesFilesItCannotRead)
{
    struct Case {
        const char* what;
        std::string bytes;
    };
    PsdFile version = File({});
    version.version = 2;
    PsdFile depth = File({});
    depth.depth = 16;
    PsdFile grey = File({}, 1);
    PsdFile greyAlpha = File({}, 2);
    PsdFile five = File({}, 5);
    PsdFile maskChannel = File({Layer({-1, 0, 1, -2})});
    PsdFile fiveChannels = File({Layer({-1, 0, 1, 2, 2})});
    PsdFile twoChannels = File({Layer({-1, 0})});  // red lands outside a two-byte pixel
    PsdLayer empty = Layer({0, 1, 2});
    empty.right = empty.left;
    for (auto& c : empty.channels) {
        c.bytes.clear();
    }
    PsdFile emptyLayer = File({empty});
    PsdLayer inverted = Layer({0});
    inverted.right = inverted.left - 1;
    inverted.channels.clear();
    PsdFile invertedLayer = File({inverted});
    std::string badCompression = fixtures::EncodePsd(File({}));
    badCompression[badCompression.size() - 7] = 2;  // composite compression field, low byte
    std::string signature = fixtures::EncodePsd(File({Layer({0, 1, 2})}));
    signature[signature.find("8BIM")] = 'X';
    const Case cases[] = {
        {"version 2", fixtures::EncodePsd(version)},
        {"16-bit depth", fixtures::EncodePsd(depth)},
        {"grey composite", fixtures::EncodePsd(grey)},
        {"grey and alpha composite", fixtures::EncodePsd(greyAlpha)},
        {"five composite channels", fixtures::EncodePsd(five)},
        {"a user mask channel", fixtures::EncodePsd(maskChannel)},
        {"five layer channels", fixtures::EncodePsd(fiveChannels)},
        {"channels outside the pixel", fixtures::EncodePsd(twoChannels)},
        {"an empty layer", fixtures::EncodePsd(emptyLayer)},
        {"a layer of negative width", fixtures::EncodePsd(invertedLayer)},
        {"compression 2", badCompression},
        {"no 8BIM signature", signature},
        {"cut short", fixtures::EncodePsd(File({Layer({0, 1, 2})})).substr(0, 80)},
        {"composite cut short", fixtures::EncodePsd(File({})).substr(0, 40)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cImageList list;
        EXPECT_FALSE(DecodeList(c.bytes, list));
    }
    // The composite is read even for a list, so a grey file fails both ways.
    cImage image;
    EXPECT_FALSE(DecodeImage(fixtures::EncodePsd(grey), image));
}

// A layer or composite is made only as large as its data can fill: 16,777,216 x 9 pixels from
// two bytes a channel are refused; a picture packed as tightly as PackBits allows still loads.
TEST(PsdDecoder, PicturesLargerThanTheirDataCanFillAreRefused)
{
    const int32_t wide = 1 << 24;
    cImage image;
    EXPECT_FALSE(DecodeImage(SparseComposite(wide, 9), image));
    cImageList list;
    EXPECT_FALSE(DecodeList(SparseComposite(wide, 9), list));
    EXPECT_FALSE(DecodeList(SparseLayer(wide, 9), list));
    // The same files at the width their one run fills.
    EXPECT_TRUE(DecodeImage(SparseComposite(128, 1), image));
    EXPECT_TRUE(DecodeList(SparseLayer(128, 1), list));
    ASSERT_EQ(list.frames.size(), 1u);
    EXPECT_EQ(list.frames[0].GetWidth(), 128);

    // One colour: every row of 1024 bytes packs into eight runs of 128.
    PsdFile tight;
    tight.width = 1024;
    tight.height = 4;
    tight.composite.assign(3, std::string(1024 * 4, '\x42'));
    tight.compositePackBits = true;
    PsdLayer layer;
    layer.right = 1024;
    layer.bottom = 4;
    layer.packBits = true;
    for (int16_t id : {0, 1, 2}) {
        layer.channels.push_back({id, std::string(1024 * 4, '\x24')});
    }
    tight.layers = {layer};
    ASSERT_TRUE(DecodeImage(fixtures::EncodePsd(tight), image));
    EXPECT_EQ(image.GetWidth(), 1024);
    EXPECT_EQ(image.GetPixelAt(1023, 3)[0], 0x42);
    ASSERT_TRUE(DecodeList(fixtures::EncodePsd(tight), list));
    EXPECT_EQ(list.frames[0].GetPixelAt(1023, 3)[2], 0x24);
}

TEST(PsdDecoder, UnpackBitsRunsAndLiterals)
{
    struct Case {
        const char* what;
        std::string in;
        size_t capacity;
        bool ok;
        std::string out;  // the first bytes of the output
    };
    const Case cases[] = {
        {"-128 is skipped", std::string("\x80\x00z", 3), 4, true, std::string("z\0\0\0", 4)},
        {"-3 repeats four times", "\xFD\x07", 4, true, std::string(4, '\x07')},
        {"2 copies three bytes", "\x02" "abc", 3, true, "abc"},
        {"mixed", "\x01xy\xFE" "q", 5, true, "xyqqq"},
        {"short output is fine", std::string("\x00" "a", 2), 8, true, std::string("a\0\0\0\0\0\0\0", 8)},
        {"a run past the capacity", "\xFD\x07", 3, false, ""},
        {"literals past the capacity", "\x03" "abcd", 3, false, ""},
        {"input ends inside literals", "\x03" "ab", 8, false, ""},
        {"input ends before a repeated byte", "\xFD", 8, false, ""},
        {"nothing in", "", 0, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string out(c.capacity, '\0');
        EXPECT_EQ(UnpackBits(reinterpret_cast<uint8_t*>(out.data()), reinterpret_cast<const uint8_t*>(c.in.data()),
                             c.capacity, c.in.size()),
                  c.ok);
        if (c.ok) {
            EXPECT_EQ(out, c.out);
        }
    }
}
