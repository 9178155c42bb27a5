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
