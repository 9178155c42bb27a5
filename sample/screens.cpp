/*
 * Draws the pictures of the game's system screens (backlog, save and load, map, menus, item shelf,
 * meter) and returns each as a gamebuilder Layout or Animation, or as encoded PSD bytes. Most
 * builders paint a full background, lay it as BASE, and then add named rects, buttons, images or
 * spot frames at the places drawn into that background, so drawn positions and named positions
 * must agree. SaveLayout calls SlotPlaces twice, once to draw the slot strips and once to name
 * their rects, which keeps the two in step. Sizes also link across builders: PlaceIcon and
 * MapCharacter draw at the sizes of MapLayout's P and C rects.
 */
#include "sample/screens.h"

#include "sample/art.h"
#include "sample/widgets.h"

#include <cstdio>
#include <string>

namespace sample {

using fixtures::Colour;
using fixtures::Picture;
using gamebuilder::Animation;
using gamebuilder::Layout;

// Image keys of BacklogFaces, in the order of its girls array: Miroha, Nowa, Yosera, Townsfolk.
const char* const kFaceKeys[4] = {"MI", "NO", "YO", "ETC"};

namespace {

// Backlog rows, slot 0 (the newest) at the bottom; the top row's panel and the ▲ button start
// below the heading's rule (row 58 of the backdrop).
constexpr int32_t kLogRowY[4] = {452, 326, 200, 74};

// Save screen slots: digits start 7 pixels in; "05.05/12/31.23:59" puts its separators in these
// gaps, each of the given width, which the page's background shows.
constexpr int32_t kSlotW = 300, kSlotH = 38;
// offset is measured from the first digit's left edge, which is the slot x plus 7. For example,
// the first '.' is centred in x+37..x+58, and the ':' in x+227..x+236.
constexpr struct {
    int32_t offset;
    int32_t width;
    char glyph;
} kSlotGaps[] = {{30, 21, '.'}, {81, 14, '/'}, {125, 14, '/'}, {169, 21, '.'}, {220, 9, ':'}};

struct SlotPlace {
    const char* name;
    int32_t x;
    int32_t y;
};

// Ten page slots F0..F9 in a column at x=470, 46 apart, so y runs from 70 to 484. Then the quick
// slots Q0..Q2 and the export slot EX follow in the left column, below the info panel, which ends
// at y=322.
std::vector<SlotPlace> SlotPlaces()
{
    // Static, so each SlotPlace can keep a const char* name beyond this call.
    static const char* const numbered[10] = {"F0", "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9"};
    std::vector<SlotPlace> places;
    for (int j = 0; j < 10; ++j) {
        places.push_back({numbered[j], 470, 70 + j * 46});
    }
    places.push_back({"Q0", 40, 352});
    places.push_back({"Q1", 40, 396});
    places.push_back({"Q2", 40, 440});
    places.push_back({"EX", 40, 488});
    return places;
}

// A slot's strip in the page with its separators, and a caption left of it.
void DrawSlot(Picture& base, const SlotPlace& place, bool withGaps, std::string_view caption)
{
    base.Draw(fixtures::Panel(kSlotW, kSlotH, Colour{60, 70, 110, 200}, Colour{30, 36, 64, 220},
                              Colour{120, 130, 170}, 5),
              place.x, place.y);
    if (withGaps) {
        const fixtures::TextStyle gap = GameText(22, {200, 210, 240});
        for (const auto& g : kSlotGaps) {
            // Separators are placed 7 plus the gap offset across, and 6 down within the 38-high
            // strip, each 26 tall.
            fixtures::DrawTextCentred(base, std::string(1, g.glyph), place.x + 7 + g.offset, place.y + 6, g.width, 26,
                                      gap);
        }
    }
    // Only EX passes a caption; the other slots pass an empty view and get only the separators.
    if (!caption.empty()) {
        fixtures::DrawTextCentred(base, caption, place.x, place.y, kSlotW, kSlotH, GameText(18));
    }
}

// A button whose focus look pulses: four frames from faint to bright glow.
void GlowButton(Layout& layout, const std::string& spot, int32_t x, int32_t y, int32_t w, int32_t h,
                std::string_view label)
{
    const fixtures::ButtonStyle style = GameButton(20);
    // The plain button first, then three focus frames added to the same spot. step*22 gives
    // overlay alphas 22, 44 and 66.
    layout.Button(spot, x, y, w, h, label, {}, style);
    for (int step = 1; step <= 3; ++step) {
        Picture glow = fixtures::Button(w, h, label, fixtures::ButtonLook::Hover, style);
        glow.Over(0, 0, w, h, Colour{255, 240, 180, uint8_t(step * 22)});
        // Over tints the whole w by h rectangle, corners included, so the corners are rounded
        // again afterwards.
        glow.RoundCorners(style.radius);
        layout.Spot(spot, "focus", x, y, std::move(glow));
    }
}

}  // namespace

Layout BacklogLayout()
{
    Picture base = Backdrop("履歴", Colour{6, 10, 30}, Colour{18, 24, 56}, 215);
    for (int i = 0; i < 4; ++i) {
        // Each panel starts 6 above its row and is 120 tall, enclosing the 96-high FACE rect and
        // the 104-high TEXT rect placed at row+4.
        base.Draw(fixtures::Panel(690, 120, Colour{40, 50, 90, 120}, Colour{20, 26, 50, 140},
                                  Colour{90, 100, 140}, 6),
                  30, kLogRowY[i] - 6);
    }
    // Scroll track from (748,104). BAR sits inside it, 4 in from the left and 8 down, 402 of its
    // 418 high.
    base.Draw(fixtures::Panel(24, 418, Colour{30, 36, 60, 230}, Colour{50, 60, 90, 230}, Colour{120, 130, 170}, 6),
              748, 104);
    fixtures::DrawText(base, "右クリックで戻る", 560, 574, GameText(14, {180, 190, 220}));
    Layout layout;
    layout.Image("BASE", 0, 0, base);
    for (int i = 0; i < 4; ++i) {
        const std::string n = std::to_string(i);
        // Row n=0 is the bottom row, because kLogRowY[0] is 452.
        layout.Rect("FACE" + n, 40, kLogRowY[i], 96, 96).Rect("TEXT" + n, 152, kLogRowY[i] + 4, 560, 104);
    }
    layout.Rect("BAR", 752, 112, 16, 402);
    // UP sits at y=68 and DOWN at y=528, just above and below the track, which spans y 104..522.
    layout.Button("UP", 740, 68, 40, 30, "▲", {}, GameButton(14));
    layout.Button("DOWN", 740, 528, 40, 30, "▼", {}, GameButton(14));
    return layout;
}

Layout BacklogFaces()
{
    const Girl girls[4] = {Girl::Miroha, Girl::Nowa, Girl::Yosera, Girl::Townsfolk};
    Layout layout;
    for (int i = 0; i < 4; ++i) {
        // Cuts a 160-pixel square at (70,10) of the smiling figure and scales it to 92. Drawn at
        // (2,2), it leaves a 2-pixel border inside the 96-pixel frame.
        Picture face = Scale(Crop(Figure(girls[i], Mood::Smile), 70, 10, 160, 160), 92, 92);
        Picture frame = fixtures::Panel(96, 96, Colour{250, 240, 220}, Colour{200, 190, 170}, Colour{120, 100, 80}, 10);
        frame.Draw(face, 2, 2);
        // Every face sits at 0,0 under its own key, and index i pairs girls[i] with kFaceKeys[i].
        layout.Image(kFaceKeys[i], 0, 0, frame);
    }
    return layout;
}

Layout SaveLayout(bool saving)
{
    Picture base = Backdrop(saving ? "セーブ" : "ロード", saving ? Colour{20, 30, 70} : Colour{50, 24, 40},
                            saving ? Colour{8, 12, 30} : Colour{24, 10, 20});
    // The info panel, where the pointed slot's picture and chapter appear.
    base.Draw(fixtures::Panel(276, 250, Colour{246, 236, 212}, Colour{226, 210, 180}, Colour{150, 120, 80}, 6), 32,
              72);
    fixtures::DrawTextCentred(base, "スロットを指すと中身が見えます", 40, 80, 260, 195, GameText(14, {120, 90, 60}));
    // Slots Q0..Q2 are labelled Q1..Q3. quick counts the Q slots in SlotPlaces order to pick each
    // label.
    const char* quickCaptions[3] = {"Q1", "Q2", "Q3"};
    int quick = 0;
    for (const SlotPlace& place : SlotPlaces()) {
        const std::string name = place.name;
        // EX gets no separators and shows its caption where the digits would be.
        if (name == "EX") {
            DrawSlot(base, place, false, saving ? "ファイルへ書き出す…" : "ファイルから読み込む…");
            continue;
        }
        DrawSlot(base, place, true, {});
        if (name[0] == 'Q') {
            fixtures::DrawText(base, quickCaptions[quick++], place.x + kSlotW + 8, place.y + 10, GameText(16));
        }
    }
    fixtures::DrawText(base, "クイック", 40, 328, GameText(16, {200, 210, 240}));
    fixtures::DrawText(base, "ページ", 470, 540, GameText(16, {200, 210, 240}));

    // The cursor has a slot's size, so one picture fits over any slot rect.
    Picture cursor(kSlotW, kSlotH);
    cursor.Fill(Colour{255, 230, 150, 70}).Frame(2, Colour{255, 230, 150, 230});
    cursor.RoundCorners(5);
    Picture frame(800, 600);
    // A 2-pixel outer frame and a fainter 1-pixel inner frame, 4 pixels apart.
    frame.Frame(6, 6, 788, 588, 2, Colour{200, 180, 120, 220}).Frame(10, 10, 780, 580, 1, Colour{200, 180, 120, 120});

    Layout layout;
    layout.Image("BASE", 0, 0, base).Image("CURSOR", 0, 0, cursor).Image("FRAME", 0, 0, frame);
    layout.Rect("SAMPLE", 40, 80, 260, 195).Rect("CHAPTER", 44, 284, 256, 30);
    // Named and sized exactly as the strips drawn above, since both loops read SlotPlaces.
    for (const SlotPlace& place : SlotPlaces()) {
        layout.Rect(place.name, place.x, place.y, kSlotW, kSlotH);
    }
    const fixtures::ButtonStyle style = GameButton(16);
    for (int page = 1; page <= 9; ++page) {
        const std::string digit = std::to_string(page);
        // Nine page buttons 28 apart from x=530, so PAGE9 sits at 754 and ends at 780.
        layout.Button("PAGE" + digit, 530 + (page - 1) * 28, 534, 26, 30, digit, {}, style);
    }
    layout.Button("SIDE", 60, 540, 130, 34, saving ? "ロードへ" : "セーブへ", {}, style);
    layout.Button("EXIT", 210, 540, 130, 34, "戻る", {}, style);
    return layout;
}

Layout SaveDigits()
{
    Layout layout;
    AddDigits(layout, 15, 26, GameText(22), "-");
    return layout;
}

Layout MapLayout(bool indoor)
{
    Picture base(800, 600);
    if (indoor) {
        // A floor plan on paper: two rooms joined by a hall.
        base.Gradient(Colour{236, 226, 200}, Colour{214, 200, 170});
        const Colour ink{90, 70, 50};
        // Two rooms side by side and a hall below them, each with a 4-pixel wall.
        base.Frame(60, 90, 300, 260, 4, ink).Frame(440, 90, 300, 260, 4, ink).Frame(200, 350, 400, 170, 4, ink);
        // Fills the paper's lower colour over the inner walls near x=360 and x=440 between y=200
        // and y=240, then frames the gap, which opens a passage joining the two rooms.
        base.Fill(340, 200, 120, 40, Colour{214, 200, 170}).Frame(340, 196, 120, 48, 2, ink);
        fixtures::DrawText(base, "天文台の中", 30, 20, TitleText(32, {90, 60, 40}));
        fixtures::DrawTextCentred(base, "書斎", 60, 100, 300, 30, GameText(20, {250, 240, 220}));
        fixtures::DrawTextCentred(base, "台所", 440, 100, 300, 30, GameText(20, {250, 240, 220}));
        fixtures::DrawTextCentred(base, "広間", 200, 360, 400, 30, GameText(20, {250, 240, 220}));
    } else {
        // The outdoor map reuses the night hill and darkens it with a translucent blue-black.
        base = Hill(Time::Night);
        base.Over(0, 0, 800, 600, Colour{0, 0, 20, 60});
        FillEllipse(base, 600, 480, 120, 50, Colour{60, 90, 160, 220});
        FillEllipse(base, 600, 476, 100, 36, Colour{110, 150, 220, 160});
        fixtures::DrawText(base, "天文台の外", 30, 20, TitleText(32));
    }
    Layout layout;
    layout.Image("BASE", 0, 0, base);
    // A 2x2 grid of places. Each Pn is 140x90, the size PlaceIcon draws. Each Cn sits 150 right of
    // and 10 above its Pn, and is 60x96, the size MapCharacter scales figures to.
    const int32_t places[4][2] = {{130, 180}, {520, 180}, {130, 400}, {520, 400}};
    for (int k = 0; k < 4; ++k) {
        const std::string n = std::to_string(k);
        layout.Rect("P" + n, places[k][0], places[k][1], 140, 90).Rect("C" + n, places[k][0] + 150, places[k][1] - 10,
                                                                        60, 96);
    }
    const fixtures::ButtonStyle style = GameButton(16);
    // The only button in this file given a second text besides its label.
    layout.Button("SIDE", 640, 540, 140, 36, indoor ? "外へ出る" : "中へ入る", "場所を切り替える", style);
    layout.Button("QLOAD", 20, 540, 140, 36, "クイックロード", {}, style);
    return layout;
}

Layout PlaceIcon(std::string_view label)
{
    Picture enable = fixtures::Panel(140, 90, Colour{250, 244, 226, 230}, Colour{220, 206, 176, 230},
                                     Colour{110, 80, 50}, 10);
    fixtures::DrawTextCentred(enable, label, 0, 0, 140, 90, GameText(24, {80, 50, 30}));
    Picture focus = fixtures::Panel(140, 90, Colour{255, 236, 160, 250}, Colour{250, 200, 110, 250},
                                    Colour{200, 90, 40}, 10);
    fixtures::DrawTextCentred(focus, label, 0, 0, 140, 90, GameText(26, {120, 40, 20}));
    // The opaque mask is rounded with the same radius 10 as the two panels, so all three frames
    // share one outline.
    Picture mask(140, 90, Colour{255, 255, 255, 255});
    mask.RoundCorners(10);
    Layout icon;
    icon.Frame("mask", 0, 0, mask).Frame("enable", 0, 0, enable).Frame("focus", 0, 0, focus);
    return icon;
}

Animation MapCharacter(int girl)
{
    const Picture small = Scale(Figure(Girl(girl), Mood::Smile), 60, 96);
    Animation animation;
    animation.fps = 4;
    // Four frames at 4 a second lift the figure by 4, 6 and 4 pixels and back, one hop per second.
    animation.Add(small, 0, 0).Add(small, 0, -4).Add(small, 0, -6).Add(small, 0, -4);
    return animation;
}

Layout ButtonMenu(int32_t x, int32_t y, int32_t buttonW, int32_t buttonH, const std::vector<MenuItem>& items,
                  bool vertical)
{
    const int32_t gap = 14;
    const int32_t n = int32_t(items.size());
    // The panel is the buttons plus a 20-pixel margin on each side. For the title menu (vertical,
    // four 44-high buttons): panelH = 4*58-14+40 = 258 and panelW = 180+40 = 220.
    const int32_t panelW = vertical ? buttonW + 40 : n * (buttonW + gap) - gap + 40;
    const int32_t panelH = vertical ? n * (buttonH + gap) - gap + 40 : buttonH + 40;
    Layout layout;
    layout.Image("BASE", x, y, GamePanel(panelW, panelH));
    for (int32_t i = 0; i < n; ++i) {
        // The first button sits 20 inside the panel; each later one steps by its size plus the 14
        // gap along the chosen axis only.
        const int32_t bx = x + 20 + (vertical ? 0 : i * (buttonW + gap));
        const int32_t by = y + 20 + (vertical ? i * (buttonH + gap) : 0);
        GlowButton(layout, items[i].spot, bx, by, buttonW, buttonH, items[i].label);
    }
    return layout;
}

std::string ItemsMenuPsd()
{
    // The shelf of things to take, each item a card; the focus looks are drawn with a screen
    // blend, so the card brightens over whatever lies under it.
    std::vector<fixtures::PictureLayer> layers;
    // Copies exactly five chars from key: a four-letter key such as "norm" or "scrn" plus its
    // terminator. Any key passed must have at least that many.
    auto add = [&](std::string title, int32_t x, int32_t y, Picture picture, const char* key = "norm",
                   uint8_t opacity = 255) {
        fixtures::PictureLayer layer;
        layer.name = std::move(title);
        layer.x = x;
        layer.y = y;
        layer.picture = std::move(picture);
        std::copy(key, key + 5, layer.key);
        layer.opacity = opacity;
        layers.push_back(std::move(layer));
    };
    Picture shelf = GamePanel(600, 250);
    fixtures::DrawTextCentred(shelf, "ひとつ選んでください", 0, 10, 600, 30, GameText(20));
    // Layer names carry the role: IMAGE:BASE for the backdrop, and SPOT:<spot>:<look> for each
    // card's looks.
    add("IMAGE:BASE", 100, 120, shelf);
    struct Item {
        const char* spot;
        const char* name;
        Colour colour;
    };
    const Item items[3] = {{"LAMP", "ランプ", Colour::Rgb(0xF0C050)},
                           {"BOOK", "星の本", Colour::Rgb(0x5070C0)},
                           {"KEY", "古い鍵", Colour::Rgb(0xB08040)}};
    for (int i = 0; i < 3; ++i) {
        // Cards are 180 apart from x=140, giving 140, 320 and 500. Each is 160 wide at y=170,
        // inside the 600-wide shelf at (100,120).
        const int32_t x = 140 + i * 180, y = 170;
        Picture card(160, 170);
        card.Gradient(Colour{70, 60, 50, 240}, Colour{40, 32, 26, 240}).Frame(2, Colour{160, 130, 90});
        card.RoundCorners(8);
        FillEllipse(card, 80, 72, 42, 42, items[i].colour);
        FillEllipse(card, 66, 58, 12, 12, Colour{255, 255, 255, 120});
        fixtures::DrawTextCentred(card, items[i].name, 0, 126, 160, 34, GameText(20));
        // A fully opaque mask the size of the card.
        Picture mask(160, 170, Colour{255, 255, 255, 255});
        const std::string spot = std::string("SPOT:") + items[i].spot + ":";
        add(spot + "mask", x, y, mask);
        add(spot + "enable", x, y, card);
        // The focus look pulses: the card laid on lighter and lighter by a screen blend.
        for (int step = 0; step < 3; ++step) {
            Picture lit = card;
            // The overlay alpha steps through 40, 80 and 120.
            lit.Over(0, 0, 160, 170, Colour{255, 200, 120, uint8_t(40 + step * 40)});
            lit.RoundCorners(8);
            add(spot + "focus", x, y, lit, "scrn");
        }
        // The pressed look is the plain card shifted 2 down at opacity 200.
        add(spot + "active", x, y + 2, card, "norm", 200);
    }
    // Returns the encoded bytes, which AddScreens stores with File.
    return fixtures::EncodeLayeredPsd(800, 600, layers);
}

Layout MeterLayout(bool detailed)
{
    // A 232-wide panel at x=556, ending at 788. It is 116 tall when detailed and 44 otherwise.
    const int32_t x = 556, y = 12;
    const int32_t w = 232, h = detailed ? 116 : 44;
    Layout layout;
    Picture base = GamePanel(w, h);
    fixtures::DrawText(base, "ヨセラ", 12, 6, GameText(16, {255, 220, 200}));
    if (detailed) {
        fixtures::DrawText(base, "赤", 36, 31, GameText(16, {255, 150, 150}));
        fixtures::DrawText(base, "緑", 36, 55, GameText(16, {150, 255, 170}));
    }
    layout.Image("BASE", x, y, base);
    // Frames by level: the border warms as a meter rises.
    const Colour borders[4] = {Colour{120, 140, 200}, Colour{200, 180, 120}, Colour{240, 140, 80}, Colour{255, 80, 80}};
    // BASE0..BASE3 are border overlays at the panel's place, one per level, with border colours
    // going from blue toward red.
    for (int level = 0; level < 4; ++level) {
        Picture border(w, h);
        border.Frame(0, 0, w, h, 2, borders[level]);
        border.RoundCorners(8);
        layout.Image("BASE" + std::to_string(level), x, y, border);
    }
    const int32_t barW = detailed ? 150 : 70, barH = detailed ? 14 : 10;
    for (int red = 0; red < 2; ++red) {
        const Colour full = red ? Colour{230, 70, 70} : Colour{80, 200, 100};
        // Detailed: bars are stacked at x+64, red at y+34 and green at y+58, beside the two labels
        // drawn at y 31 and 55. Compact: bars sit side by side at y+17, red at x+76 and green at
        // x+150.
        const int32_t bx = detailed ? x + 64 : x + (red ? 76 : 150), by = detailed ? y + (red ? 34 : 58) : y + 17;
        for (int purple = 0; purple < 2; ++purple) {
            const Colour colour = purple ? Colour{170, 90, 210} : full;
            // Eleven fills per colour, each filling barW*tens/10. In the 150-wide bar, tens=3
            // fills 45 pixels; tens=0 leaves only the dark background.
            for (int tens = 0; tens <= 10; ++tens) {
                Picture bar(barW, barH, Colour{20, 20, 30, 220});
                bar.Gradient(0, 0, barW * tens / 10, barH, colour.Shade(60), colour.Shade(-30));
                bar.Frame(1, Colour{200, 200, 220});
                char name[8];
                // Names run G00..G10 and R00..R10, with a trailing _ for the purple variant, such
                // as R07_. The longest, R10_, needs 5 of the 8 bytes.
                std::snprintf(name, sizeof name, "%c%02d%s", red ? 'R' : 'G', tens, purple ? "_" : "");
                layout.Image(name, bx, by, bar);
            }
        }
    }
    if (detailed) {
        const char* types[3] = {"ふつう", "赤ヨセラ", "小ヨセラ"};
        for (int kind = 0; kind < 3; ++kind) {
            Picture label(150, 22);
            fixtures::DrawText(label, types[kind], 0, 0, GameText(18, {255, 230, 160}));
            // TYPE0..TYPE2 all occupy the same place, at x+64, y+82.
            layout.Image("TYPE" + std::to_string(kind), x + 64, y + 82, label);
        }
    }
    Picture mask(w, h, Colour{255, 255, 255, 255});
    // The PANEL spot's mask covers the whole panel.
    layout.Spot("PANEL", "mask", x, y, mask);
    return layout;
}

}  // namespace sample
