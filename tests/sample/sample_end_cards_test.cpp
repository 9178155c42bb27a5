// The cards that end the sample game read clearly: every line of every credit card at every
// place the backgrounds pass behind it while it shows, and the caption of the picture that stays
// after them. Each pixel of their light text is compared with what lies beneath it, as the player
// sees the two together.
#include "foundation/buf.h"
#include "foundation/whole_file.h"
#include "game/extras/kernel_demo_layers.h"
#include "game/extras/kernel_demo_list.h"
#include "graphics/canvas.h"
#include "graphics/decoders/image_loader.h"
#include "graphics/multi_image.h"
#include "sample/art.h"
#include "sample_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int32_t kWidth = 800, kHeight = 600;

struct Area {
    int32_t x, y, w, h;
};
constexpr Area kWholeScreen{0, 0, kWidth, kHeight};

// A whole screen: blue, green and red bytes of each pixel, rows top-down.
const uint8_t* Bytes(const cCanvas& canvas)
{
    return canvas.GetPixels();
}

std::vector<uint8_t> FromPicture(const fixtures::Picture& picture)
{
    std::vector<uint8_t> screen;
    const std::vector<uint8_t>& rgba = picture.Bytes();
    for (size_t i = 0; i < rgba.size(); i += 4) {
        screen.insert(screen.end(), {rgba[i + 2], rgba[i + 1], rgba[i]});
    }
    return screen;
}

cImage Decoded(const std::string& name)
{
    std::string bytes = Load(name);
    cStream stream(bytes.data(), uint32_t(bytes.size()));
    cImage image;
    EXPECT_TRUE(ReadImage(stream, image)) << name;
    return image;
}

// The relative luminance of the pixel, 0 to 1, from its sRGB bytes.
double Luminance(const uint8_t* bgr)
{
    static const std::array<double, 256> linear = [] {
        std::array<double, 256> table{};
        for (size_t byte = 0; byte < table.size(); ++byte) {
            const double c = double(byte) / 255.0;
            table[byte] = c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        }
        return table;
    }();
    return 0.0722 * linear[bgr[0]] + 0.7152 * linear[bgr[1]] + 0.2126 * linear[bgr[2]];
}

// Light text: pixels shown light where the background is not the same. Each is taken at the
// lightest shown pixel within two of it, the colour of its stroke (the smoothed edges of a
// stroke blend it with what lies beneath). Counts them, and returns the share of them whose
// stroke's contrast with the background beneath stays under 3:1, the least at which large text
// reads. Only text inside the area is looked at.
double UnclearText(const uint8_t* shown, const uint8_t* background, int64_t& text, Area area = kWholeScreen)
{
    auto at = [](int32_t x, int32_t y) { return (size_t(y) * kWidth + size_t(x)) * 3; };
    int64_t unclear = 0;
    text = 0;
    for (int32_t y = std::max(area.y, 0); y < std::min(area.y + area.h, kHeight); ++y) {
        for (int32_t x = std::max(area.x, 0); x < std::min(area.x + area.w, kWidth); ++x) {
            const size_t i = at(x, y);
            const int differs = std::abs(shown[i] - background[i]) + std::abs(shown[i + 1] - background[i + 1]) +
                                std::abs(shown[i + 2] - background[i + 2]);
            if (differs <= 24 || Luminance(&shown[i]) < 0.35) {
                continue;
            }
            double stroke = 0;
            for (int32_t v = std::max(y - 2, 0); v <= std::min(y + 2, kHeight - 1); ++v) {
                for (int32_t u = std::max(x - 2, 0); u <= std::min(x + 2, kWidth - 1); ++u) {
                    stroke = std::max(stroke, Luminance(&shown[at(u, v)]));
                }
            }
            const double under = Luminance(&background[i]);
            ++text;
            unclear += (std::max(stroke, under) + 0.05) / (std::min(stroke, under) + 0.05) < 3 ? 1 : 0;
        }
    }
    return text > 0 ? double(unclear) / double(text) : 1;
}

// The credit lists' entries in the order the show takes them.
std::vector<cKernelDemo::cNode> CreditNodes()
{
    std::vector<cKernelDemo::cNode> nodes;
    for (const char* list : {"end_list0.txt", "end_list1.txt"}) {
        cBuf file;
        EXPECT_TRUE(LoadWholeFile(file, list)) << list;
        ReadCreditList(file.GetData(), file.GetSize(), nodes);
    }
    std::stable_sort(nodes.begin(), nodes.end(),
                     [](const cKernelDemo::cNode& a, const cKernelDemo::cNode& b) { return a.time < b.time; });
    return nodes;
}

// One background as the show draws it at a moment.
struct Drawn {
    std::string picture;
    int32_t x = 0;
    int32_t opacity = 0;
    bool operator==(const Drawn&) const = default;
};

// The background pictures decoded once each.
const cImage& Background(const std::string& name)
{
    static std::map<std::string, cImage> decoded;
    auto found = decoded.find(name);
    if (found == decoded.end()) {
        found = decoded.emplace(name, Decoded(name)).first;
    }
    return found->second;
}

// The backgrounds at ms from the show's start, in the order they are drawn: each layer as its
// last entry set it, the layer set last on top.
std::vector<Drawn> Backdrop(const std::vector<cKernelDemo::cNode>& nodes, int32_t ms)
{
    const cKernelDemo::cNode* layers[2] = {nullptr, nullptr};
    int top = 0;
    for (const cKernelDemo::cNode& node : nodes) {
        if (node.time <= ms && node.kind == cKernelDemo::cNode::kBackground && (node.slot == 0 || node.slot == 1)) {
            layers[node.slot] = &node;
            top = node.slot;
        }
    }
    std::vector<Drawn> drawn;
    for (const cKernelDemo::cNode* layer : {layers[1 - top], layers[top]}) {
        if (!layer || layer->name.empty()) {
            continue;
        }
        const uint32_t elapsed = uint32_t(ms - layer->time);
        const int32_t opacity = BackgroundOpacity(elapsed, layer->fade);
        if (opacity > 0) {
            drawn.push_back(
                {layer->name, BackgroundX(elapsed, layer->speed, Background(layer->name).GetWidth()), opacity});
        }
    }
    return drawn;
}

// When the card the show entry brings up has left the screen: at the end of the fade after the
// entry that hides its slot, at once when another picture takes the slot, else at the show's end.
int32_t ShownUntil(const std::vector<cKernelDemo::cNode>& nodes, size_t show)
{
    using cNode = cKernelDemo::cNode;
    const cNode& card = nodes[show];
    for (size_t i = show + 1; i < nodes.size(); ++i) {
        const cNode& node = nodes[i];
        if (node.kind == cNode::kShow && node.slot == card.slot) {
            return node.time;
        }
        if ((node.kind == cNode::kHide && node.slot == card.slot) ||
            (node.kind == cNode::kHideFirstTen && card.slot < 10)) {
            return node.time + (card.fade == 0 ? 1000 : card.fade);
        }
    }
    return kCreditsLimitMs;
}

// The card's shading without its text: the shading is the same all along each row, and the
// text keeps clear of the card's first column.
cImage Shading(const cImage& card)
{
    cImage shading;
    EXPECT_TRUE(shading.Create(4, card.GetWidth(), card.GetHeight()));
    for (int32_t y = 0; y < card.GetHeight(); ++y) {
        for (int32_t x = 0; x < card.GetWidth(); ++x) {
            std::copy_n(card.GetPixelAt(0, y), 4, shading.GetPixelAt(x, y));
        }
    }
    shading.SetPosition(card.GetX(), card.GetY());
    return shading;
}

// The lines of a card's text on the screen: a box round each run of rows that hold its light
// letters (their shadows are dark), two pixels wider all round for the smoothed edges of the
// strokes.
std::vector<Area> TextLines(const cImage& card)
{
    std::vector<Area> lines;
    bool inLine = false;
    for (int32_t y = 0; y < card.GetHeight(); ++y) {
        int32_t left = card.GetWidth(), right = -1;
        for (int32_t x = 0; x < card.GetWidth(); ++x) {
            const uint8_t* p = card.GetPixelAt(x, y);
            if (p[0] >= 128 && Luminance(p + 1) >= 0.35) {
                left = std::min(left, x);
                right = x;
            }
        }
        if (right < 0) {
            inLine = false;
            continue;
        }
        const Area row{card.GetX() + left - 2, card.GetY() + y - 2, right - left + 5, 5};
        if (!inLine) {
            lines.push_back(row);
            inLine = true;
            continue;
        }
        Area& line = lines.back();
        const int32_t lineRight = std::max(line.x + line.w, row.x + row.w);
        line.x = std::min(line.x, row.x);
        line.w = lineRight - line.x;
        line.h = row.y + row.h - line.y;
    }
    return lines;
}

TEST(SampleEndCards, LastCreditCardReadsOverTheSkyBehindIt)
{
    // By the last card the sky has scrolled to its end: its right edge at the screen's, its top
    // 100 pixels down, as the credits place their backgrounds.
    cImage sky = Decoded("end_sky.png");
    sky.SetPosition(kWidth - sky.GetWidth(), 100);
    cCanvas background;
    ASSERT_TRUE(background.Create(3, kWidth, kHeight));
    background.Draw(sky);
    cCanvas shown;
    ASSERT_TRUE(shown.Create(3, kWidth, kHeight));
    shown.Draw(sky);
    cMultiImage cards;
    ASSERT_TRUE(cards.Load("end_FG2.mng"));
    ASSERT_NE(cards.GetImage("fin").GetPixels(), nullptr);
    shown.Draw(cards.GetImage("fin"));

    int64_t text = 0;
    const double unclear = UnclearText(Bytes(shown), Bytes(background), text);
    EXPECT_GT(text, 500) << "the card's text is there";
    EXPECT_LT(unclear, 0.02) << "of " << text << " text pixels";
}

TEST(SampleEndCards, CaptionOfTheLastPictureReadsOverItsBackdrop)
{
    cImage end = Decoded("img/bg/bg_end.png");
    cCanvas shown;
    ASSERT_TRUE(shown.Create(3, kWidth, kHeight));
    shown.Draw(end);

    int64_t text = 0;
    const double unclear = UnclearText(Bytes(shown), FromPicture(sample::EndBackdrop()).data(), text);
    EXPECT_GT(text, 500) << "the caption is there";
    EXPECT_LT(unclear, 0.02) << "of " << text << " text pixels";
}

TEST(SampleEndCards, EveryCreditLineReadsWhereverTheBackgroundsHaveScrolled)
{
    // Every moment a card shows, a frame apart, the backgrounds placed and faded as the show does
    // then, the card over them as it stands once faded in. What lies behind its text is those
    // backgrounds under the card's own shading. A line reads when under 2% of its text pixels
    // fall under 3:1 and none of its letters melt into what lies behind them: at least as many
    // of its pixels stand out there as over black.
    constexpr int32_t kFrameMs = 10;
    const std::vector<cKernelDemo::cNode> nodes = CreditNodes();
    cMultiImage first, second;
    ASSERT_TRUE(first.Load("end_FG.mng"));
    ASSERT_TRUE(second.Load("end_FG2.mng"));
    cCanvas background, shown;
    ASSERT_TRUE(background.Create(3, kWidth, kHeight));
    ASSERT_TRUE(shown.Create(3, kWidth, kHeight));
    int cards = 0, places = 0;
    for (size_t show = 0; show < nodes.size(); ++show) {
        const cKernelDemo::cNode& node = nodes[show];
        if (node.kind != cKernelDemo::cNode::kShow) {
            continue;
        }
        ++cards;
        cImage card = (node.slot < 10 ? first : second).GetImage(node.name.c_str());
        ASSERT_NE(card.GetPixels(), nullptr) << node.name;
        cImage shading = Shading(card);
        const std::vector<Area> lines = TextLines(card);
        EXPECT_GE(lines.size(), 2u) << node.name;
        for (const Area& line : lines) {
            EXPECT_GE(line.h, 20) << node.name << ": whole lines, not parts of their letters";
            EXPECT_GT(line.x, card.GetX()) << node.name << ": the card's first column shows only its shading";
        }

        // Draws the frame with and without the card's text over what lies behind it.
        auto draw = [&](const std::vector<Drawn>& drawn) {
            for (cCanvas* canvas : {&background, &shown}) {
                canvas->Fill(RgbColor{});
                for (const Drawn& layer : drawn) {
                    cImage picture = Background(layer.picture);
                    canvas->DrawOffsetOpacity(picture, layer.x, kCreditsTop, layer.opacity);
                }
            }
            background.Draw(shading);
            shown.Draw(card);
        };
        draw({});
        std::vector<int64_t> overBlack(lines.size());
        for (size_t i = 0; i < lines.size(); ++i) {
            UnclearText(Bytes(shown), Bytes(background), overBlack[i], lines[i]);
            EXPECT_GT(overBlack[i], 50) << node.name << ", line " << i + 1 << ": its text is there";
        }

        std::vector<std::string> faults(lines.size());
        std::vector<Drawn> last;
        const int32_t until = ShownUntil(nodes, show);
        for (int32_t ms = node.time; ms <= until; ms += kFrameMs) {
            const std::vector<Drawn> drawn = Backdrop(nodes, ms);
            if (ms != node.time && drawn == last) {
                continue;
            }
            last = drawn;
            ++places;
            draw(drawn);
            for (size_t i = 0; i < lines.size(); ++i) {
                int64_t text = 0;
                const double unclear = UnclearText(Bytes(shown), Bytes(background), text, lines[i]);
                if (!faults[i].empty() || (unclear < 0.02 && text >= overBlack[i])) {
                    continue;
                }
                faults[i] = std::to_string(ms) + " ms, " + std::to_string(int(unclear * 100)) + "% of " +
                            std::to_string(text) + " text pixels under 3:1 (" + std::to_string(overBlack[i]) +
                            " over black), over";
                for (const Drawn& layer : drawn) {
                    faults[i] += " " + layer.picture + " at x " + std::to_string(layer.x) + ", opacity " +
                                 std::to_string(layer.opacity) + ";";
                }
            }
        }
        for (size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(faults[i], "") << node.name << ", line " << i + 1 << " (from y " << lines[i].y
                                     << ") first fails at " << faults[i];
        }
    }
    EXPECT_EQ(cards, 7) << "the cards of both lists";
    EXPECT_GT(places, 500) << "the places the sky and the hill scroll through behind the cards, 300 and 200 pixels";
}

}  // namespace
