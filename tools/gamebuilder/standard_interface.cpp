/*
 * This file draws the standard interface art of a test game and builds the smallest playable game
 * from it. Each builder returns a Layout or Animation placed on the 800 x 600 screen.
 * AddStandardInterface stores them in a Game under fixed sys_ file names, and MinimalGame adds
 * that interface, a background, a looping tone and a start script. A second section draws the
 * backlog, the map and the image menu from small shape helpers (Disc, Block, Head, Portrait) and
 * shared geometry constants.
 */
#include "tools/gamebuilder/standard_interface.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <string>

namespace gamebuilder {

using fixtures::Colour;
using fixtures::Picture;

// Spot names in button order; index i here matches index i of kButtonLabels and kButtonHelp, so
// the three tables must stay the same length and order.
const char* const kMessageButtons[9] = {"QSAVE", "QLOAD", "SAVE", "LOAD", "LOG", "AUTO", "SKIP", "HIDE", "QUIT"};

namespace {

// Window placement on the 800 x 600 screen.
constexpr int32_t kBaseX = 16, kBaseY = 420, kBaseW = 768, kBaseH = 176;
// Nine buttons 54 pixels apart from x = 300: the last starts at 732 and ends at 782, inside the
// window's right edge at 784.
constexpr int32_t kButtonX = 300, kButtonY = 426, kButtonW = 50, kButtonH = 20, kButtonGap = 4;

// The text drawn on each button; only the two quick buttons differ from their spot names.
const char* const kButtonLabels[9] = {"Q.SAVE", "Q.LOAD", "SAVE", "LOAD", "LOG", "AUTO", "SKIP", "HIDE", "QUIT"};
// The help text shown in each button's label above it.
const char* const kButtonHelp[9] = {"クイックセーブ", "クイックロード", "セーブ", "ロード", "履歴",
                                    "オート",         "スキップ",       "ウィンドウを消す", "終了"};

// The panel colours are shared by the message window, choice box, meter, map title and backlog.
const Colour kPanelTop{18, 28, 56, 210};
const Colour kPanelBottom{6, 10, 24, 230};
const Colour kPanelFrame{176, 188, 224};

// A frame of an indicator: the glyph in a 24 x 28 cell, lowered by drop pixels.
Picture IndicatorFrame(std::string_view glyph, int32_t drop, Colour colour)
{
    // The glyph is centred in a 24 x 24 box starting at drop - 2, so drop 0 draws it 2 pixels high
    // and drop 3 draws it 1 pixel low.
    Picture frame(24, 28);
    fixtures::TextStyle style{.height = 20, .colour = colour, .shadow = true};
    fixtures::DrawTextCentred(frame, glyph, 0, drop - 2, 24, 24, style);
    return frame;
}

// A bar of n segments, each w x h with a one-pixel gap at its end.
Picture MeterBar(int n, int32_t w, int32_t h, Colour colour)
{
    // Each segment fills w - 1 columns, which leaves its last column as the picture was made: n =
    // 3 with w = 17 gives a 51-wide bar filled at 0-15, 17-32 and 34-49.
    Picture bar(n * w, h);
    for (int i = 0; i < n; ++i) {
        bar.Fill(i * w, 0, w - 1, h, colour);
    }
    return bar;
}

}  // namespace

Layout MessageWindowLayout()
{
    Picture base = fixtures::Panel(kBaseW, kBaseH, kPanelTop, kPanelBottom, kPanelFrame);
    // The name tab is drawn into the base at (16, 6) in the base's own coordinates.
    base.Draw(fixtures::Panel(228, 32, Colour{40, 60, 110, 230}, Colour{20, 30, 70, 230}, kPanelFrame, 6), 16, 6);
    Layout layout;
    // Rects are offsets from the window: NAME at (36, 428), TEXT at (44, 464), WAIT at (744, 560).
    // SPOT spans x 296 to 790 and y 400 to 450, enough for the buttons at 426 and their help
    // labels drawn from 404.
    layout.Image("BASE", kBaseX, kBaseY, std::move(base))
        .Rect("NAME", kBaseX + 20, kBaseY + 8, 220, 28)
        .Rect("TEXT", kBaseX + 28, kBaseY + 44, 712, 124)
        .Rect("WAIT", kBaseX + kBaseW - 40, kBaseY + kBaseH - 36, 24, 28)
        .Rect("SPOT", kButtonX - 4, kButtonY - 26, 9 * (kButtonW + kButtonGap) + 8, kButtonH + 30);
    fixtures::ButtonStyle style;
    style.text.height = 12;
    for (int i = 0; i < 9; ++i) {
        // Button i starts at 300 + 54 i, so button 8 starts at 732.
        layout.Button(kMessageButtons[i], kButtonX + i * (kButtonW + kButtonGap), kButtonY, kButtonW, kButtonH,
                      kButtonLabels[i], kButtonHelp[i], style);
    }
    return layout;
}

Animation IndicatorAnimation(std::string_view kind)
{
    Animation animation;
    // The wait marker has four frames lowered 0 to 3 pixels, at 8 fps, ping-pong, and loops
    // because Animation loops by default.
    if (kind == "wait") {
        animation.fps = 8;
        animation.pingpong = true;
        for (int32_t drop = 0; drop < 4; ++drop) {
            animation.Add(IndicatorFrame("▼", drop, Colour{255, 255, 255}));
        }
    } else if (kind == "skip" || kind == "auto") {
        animation.fps = 4;
        // Skip and auto blink between a bright and a dim frame of one glyph at 4 fps.
        const char* glyph = kind == "skip" ? "≫" : "Ａ";
        animation.Add(IndicatorFrame(glyph, 0, Colour{255, 230, 120}));
        animation.Add(IndicatorFrame(glyph, 0, Colour{150, 130, 60}));
    } else {
        // Any other kind throws, so AddStandardInterface may ask only for the three kinds it
        // lists.
        throw std::invalid_argument("no indicator " + std::string(kind));
    }
    return animation;
}

Layout ChoiceBoxLayout(int maxChoices)
{
    // The frame is 60 pixels wider than the rows and 40 taller, centred above the window.
    constexpr int32_t kRowsX = 130, kRowsW = 540, kRowH = 26;
    Layout layout;
    // For each count n there is a BASEn panel and a TEXTn rect; with n = 3 the rows are 78 high,
    // baseY is (420 - 78 - 40) / 2 = 151, the panel is 600 x 118 at (100, 151) and TEXT3 is at
    // (130, 171).
    for (int n = 1; n <= maxChoices; ++n) {
        const int32_t rowsH = kRowH * n;
        const int32_t baseY = (kBaseY - rowsH - 40) / 2;
        const std::string number = std::to_string(n);
        layout.Image("BASE" + number, kRowsX - 30, baseY,
                     fixtures::Panel(kRowsW + 60, rowsH + 40, kPanelTop, kPanelBottom, kPanelFrame))
            .Rect("TEXT" + number, kRowsX, baseY + 20, kRowsW, rowsH);
    }
    return layout;
}

Layout MeterLayout(int variant)
{
    struct Geometry {
        int32_t x, y, w, h;  // the panel
        int32_t barX, redY, greenY, segment, barH;  // the bars, from the panel's corner
    };
    // Variant 0 is the large panel; any other variant gets the small one.
    const Geometry g = variant == 0 ? Geometry{560, 246, 224, 150, 50, 44, 78, 17, 18}
                                    : Geometry{660, 352, 124, 56, 22, 12, 32, 10, 12};
    Picture base = fixtures::Panel(g.w, g.h, kPanelTop, kPanelBottom, kPanelFrame);
    const fixtures::TextStyle labelStyle{.height = g.barH, .shadow = true};
    // The labels sit left of the bars at barX - barH - 4, which is 28 pixels into the large panel.
    fixtures::DrawText(base, "赤", g.barX - g.barH - 4, g.redY, labelStyle);
    fixtures::DrawText(base, "緑", g.barX - g.barH - 4, g.greenY, labelStyle);
    Layout layout;
    layout.Image("BASE", g.x, g.y, std::move(base));
    const Colour alarms[4] = {Colour::Rgb(0x5A8CE6), Colour::Rgb(0xE6C83C), Colour::Rgb(0xF08C28),
                              Colour::Rgb(0xF03C3C)};
    // BASE0 to BASE3 are transparent frames over the panel with a 3-pixel border in one of four
    // alarm colours.
    for (int i = 0; i < 4; ++i) {
        Picture frame(g.w, g.h);
        frame.Frame(3, alarms[i]);
        layout.Image("BASE" + std::to_string(i), g.x, g.y, std::move(frame));
    }
    struct Bar {
        char side;
        int32_t y;
        Colour colour;
        Colour purple;
    };
    const Bar bars[2] = {{'R', g.redY, Colour::Rgb(0xDC3232), Colour::Rgb(0xA046C8)},
                         {'G', g.greenY, Colour::Rgb(0x3CC850), Colour::Rgb(0x783CB4)}};
    for (const Bar& bar : bars) {
        for (int n = 1; n <= 10; ++n) {
            // Bars are named R01 to R10 and G01 to G10, each also with a "_" twin in purple; in
            // variant 0, R10 is 170 pixels wide and ends at 780, inside the panel's edge at 784.
            const std::string name = bar.side + std::string(n < 10 ? "0" : "") + std::to_string(n);
            layout.Image(name, g.x + g.barX, g.y + bar.y, MeterBar(n, g.segment, g.barH, bar.colour))
                .Image(name + "_", g.x + g.barX, g.y + bar.y, MeterBar(n, g.segment, g.barH, bar.purple));
        }
    }
    // The TYPE0 to TYPE2 captions exist only in the large meter, each 10 segments wide at y + 110.
    if (variant == 0) {
        const char* const kinds[3] = {"ふつう", "赤ヨセラ", "小ヨセラ"};
        for (int i = 0; i < 3; ++i) {
            Picture type(10 * g.segment, 24);
            fixtures::DrawText(type, kinds[i], 0, 2, fixtures::TextStyle{.height = 20, .shadow = true});
            layout.Image("TYPE" + std::to_string(i), g.x + g.barX, g.y + 110, std::move(type));
        }
    }
    // The METER mask is a white picture covering the whole panel.
    layout.Spot("METER", "mask", g.x, g.y, Picture(g.w, g.h, Colour{255, 255, 255}));
    return layout;
}

void AddStandardInterface(Game& game)
{
    game.Image("sys_if_main.mng", MessageWindowLayout());
    // The choice box is built with ChoiceBoxLayout's default count.
    game.Image("sys_if_select.mng", ChoiceBoxLayout());
    for (const char* kind : {"wait", "skip", "auto"}) {
        game.Image("sys_anime_" + std::string(kind) + ".mng", IndicatorAnimation(kind));
    }
    game.Image("sys_if_log.mng", BacklogLayout());
    game.Image("sys_if_log_cur.png", BacklogCursor());
    // Only the "ETC" key is given, which yields a single silhouette portrait.
    game.Image("sys_if_log_face.mng", BacklogFaces({"ETC"}));
    game.Image("sys_if_meter.mng", MeterLayout(0));
    game.Image("sys_if_meter2.mng", MeterLayout(1));
}

Game MinimalGame()
{
    Game game;
    AddStandardInterface(game);
    Picture background(800, 600);
    // The first gradient fills the screen; the second repaints the band from y 440 to 600 as
    // ground.
    background.Gradient(Colour{70, 110, 170}, Colour{230, 190, 150});
    background.Gradient(0, 440, 800, 160, Colour{60, 90, 60}, Colour{30, 50, 30});
    game.Image("img/bg.png", background);
    // Two seconds of A, looping over its second half.
    game.Sound("bgm/theme.ogg", Tone{.ms = 2000, .peak = 4000, .loopStart = 44100, .loopEnd = 88200});
    // The script refers to the picture and tone added above by their bare file names.
    game.Script("_start.txt",
                ".img0 bg.png\n"
                ".bgm theme.ogg\n"
                "ヴェスク試験ゲームへようこそ。\n"
                "クリックで文章が進みます。\n"
                "\n"
                "案内:\n"
                "このゲームはビルダーが書いた最小のゲームです。\n"
                "\n"
                ".SELECT\n"
                "もう一度\n"
                "おしまい\n"
                ".CASE 1\n"
                "もう一度はありません。\n"
                ".CASE 2\n"
                "おしまいです。\n"
                ".END\n"
                "さようなら。\n");
    return game;
}

// The backlog, the map and the image menu.
namespace {

// A disc of diameter d.
Picture Disc(int32_t d, Colour colour)
{
    // Rounding the corners by half the side turns the square into a disc.
    return Picture(d, d, colour).RoundCorners(d / 2);
}

// A rounded block of w x h.
Picture Block(int32_t w, int32_t h, Colour colour, int32_t radius)
{
    return Picture(w, h, colour).RoundCorners(radius);
}

// A face of diameter d looking at the viewer: skin, a fringe of hair and two eyes. Without eyes
// it is a silhouette.
Picture Head(int32_t d, Colour skin, Colour hair, bool eyes)
{
    Picture head(d, d);
    head.Draw(Disc(d, skin), 0, 0);
    // The fringe is a rounded block over the top two fifths, plus two hair discs of d/4 at the
    // left and right edges, d/5 down.
    head.Draw(Block(d, d * 2 / 5, hair, d / 3), 0, 0);
    head.Draw(Disc(d / 4, hair), 0, d / 5);
    head.Draw(Disc(d / 4, hair), d - d / 4, d / 5);
    if (eyes) {
        // The eyes are d/10 square, at least 2, and half again as tall: for d = 54 they are 5 x 7
        // at x 16 and 32, y 27.
        const int32_t eye = std::max(d / 10, 2);
        head.Fill(d * 3 / 10, d / 2, eye, eye + eye / 2, Colour{40, 30, 50});
        head.Fill(d * 7 / 10 - eye, d / 2, eye, eye + eye / 2, Colour{40, 30, 50});
    }
    return head;
}

const Colour kSkin{250, 222, 196};

// Hair and background of the i-th portrait.
const Colour kHair[] = {Colour::Rgb(0x6B3A2A), Colour::Rgb(0x1E1E3C), Colour::Rgb(0xC89A3C), Colour::Rgb(0x8A2E4A),
                        Colour::Rgb(0x2E5A3C)};
const Colour kBackdrop[] = {Colour::Rgb(0xE8B4A0), Colour::Rgb(0xA0B8E8), Colour::Rgb(0xE8DCA0),
                            Colour::Rgb(0xD8A8D0), Colour::Rgb(0xA8D8B0)};

Picture Portrait(size_t index, bool silhouette)
{
    constexpr int32_t kSide = 100;
    // The index wraps by the table size, so any number of keys gets colours; a silhouette ignores
    // the index and uses fixed greys.
    const Colour back = silhouette ? Colour::Rgb(0x9098A8) : kBackdrop[index % std::size(kBackdrop)];
    const Colour hair = silhouette ? Colour::Rgb(0x404858) : kHair[index % std::size(kHair)];
    Picture portrait(kSide, kSide);
    portrait.Gradient(back.Shade(60), back.Shade(-40));
    // The shoulders are drawn before the head, so the head overlaps them.
    portrait.Draw(Block(70, 40, silhouette ? hair : hair.Shade(-30), 18), 15, 74);
    portrait.Draw(Head(54, silhouette ? hair : kSkin, hair, !silhouette), 23, 18);
    portrait.Frame(2, Colour{255, 255, 255, 200});
    return portrait.RoundCorners(8);
}

// The backlog's geometry: slot i's top, the text and face columns, the bar at the right.
constexpr int32_t kSlotTop = 24, kSlotHeight = 138;
constexpr int32_t kFaceX = 40, kFaceSide = 100, kTextX = 160, kTextW = 560;
constexpr int32_t kBarX = 750, kBarY = 64, kBarW = 24, kBarH = 472;

int32_t SlotTop(int slot)
{
    // Slot 0 is at the bottom and slot 3 at the top: slot 0 gives 24 + 3 × 138 = 438 and slot 3
    // gives 24.
    return kSlotTop + (3 - slot) * kSlotHeight;
}

// The map's rooms (indoor) or squares (outdoor) in key order: top, left, right, bottom.
constexpr int32_t kRoomW = 200, kRoomH = 140;
// The indoor rooms and outdoor squares share these places, so MapLayout's P and C rects line up on
// both maps.
constexpr int32_t kRoomX[4] = {300, 70, 530, 300};
constexpr int32_t kRoomY[4] = {70, 230, 230, 390};
constexpr int32_t kIconW = 128, kIconH = 34;

Picture IndoorMap()
{
    // The map is painted in order: ground, the two corridors, the central hall at (300, 230), then
    // the four rooms on top.
    Picture map(800, 600, Colour::Rgb(0x2A2220));
    // The hall in the middle and the corridors that join it to the four rooms.
    map.Fill(280, 50, 240, 500, Colour::Rgb(0x6A4A34));
    map.Fill(50, 280, 700, 40, Colour::Rgb(0x6A4A34));
    map.Draw(Block(kRoomW, kRoomH, Colour::Rgb(0x8C2F2F), 6).Frame(6, 6, kRoomW - 12, kRoomH - 12, 3,
                                                                   Colour::Rgb(0xC8A048)),
             300, 230);
    const Colour floors[4] = {Colour::Rgb(0xB88A5A), Colour::Rgb(0xA7B46A), Colour::Rgb(0xC49A6C),
                              Colour::Rgb(0x9A8A7A)};
    for (int k = 0; k < 4; ++k) {
        Picture room(kRoomW, kRoomH);
        room.Gradient(floors[k].Shade(30), floors[k].Shade(-20));
        // Boards, or the seams of mats in the green room.
        for (int32_t y = 0; y < kRoomH; y += k == 1 ? 35 : 14) {
            room.Fill(0, y, kRoomW, 1, floors[k].Shade(-70));
        }
        room.Frame(4, Colour::Rgb(0x3C2C24));
        map.Draw(room, kRoomX[k], kRoomY[k]);
    }
    map.Frame(40, 40, 720, 520, 6, Colour::Rgb(0x3C2C24));
    return map;
}

Picture OutdoorMap()
{
    Picture map(800, 600);
    map.Gradient(Colour::Rgb(0x7CB45A), Colour::Rgb(0x4E8C3E));
    // A river across the town, roads crossing it by a bridge.
    map.Gradient(0, 196, 800, 28, Colour::Rgb(0x5AA0DC), Colour::Rgb(0x2E6EB4));
    map.Fill(385, 0, 30, 600, Colour::Rgb(0xD8C8A0));
    map.Fill(0, 285, 800, 30, Colour::Rgb(0xD8C8A0));
    map.Fill(380, 192, 40, 36, Colour::Rgb(0x8C5A32));
    const int32_t trees[][2] = {{40, 40},   {120, 90},  {230, 30},  {600, 40},  {700, 110}, {760, 30},
                                {30, 470},  {150, 540}, {250, 470}, {560, 520}, {660, 460}, {740, 540},
                                {40, 330},  {740, 350}, {520, 120}, {220, 130}};
    for (const auto& tree : trees) {
        // Each tree is a dark 34-pixel disc with a lighter 16-pixel disc offset by (6, 5).
        map.Draw(Disc(34, Colour::Rgb(0x2E6A2E)), tree[0], tree[1]);
        map.Draw(Disc(16, Colour::Rgb(0x4E9A46)), tree[0] + 6, tree[1] + 5);
    }
    for (int k = 0; k < 4; ++k) {
        map.Draw(Block(kRoomW, kRoomH, Colour::Rgb(0xE6D6B0), 24).Frame(0, 0, kRoomW, kRoomH, 2,
                                                                         Colour::Rgb(0xB49A6A)),
                 kRoomX[k], kRoomY[k]);
    }
    return map;
}

// A card of the image menu: its colour, an emblem and the caption, lit by shade; a gold edge
// glow + 2 pixels wide, brighter the higher glow is (0 for none).
Picture MenuCard(int32_t w, int32_t h, std::string_view caption, Colour colour, int glow, int shade)
{
    // shade moves both gradient ends together; the emblem is a light disc half the card wide with
    // a darker disc inside it.
    Picture card = fixtures::Panel(w, h, colour.Shade(70 + shade), colour.Shade(-50 + shade), Colour{240, 236, 220});
    card.Draw(Disc(w / 2, colour.Shade(140)), w / 4, h / 6);
    card.Draw(Disc(w / 4, colour.Shade(-30)), w * 3 / 8, h / 6 + w / 8);
    fixtures::DrawTextCentred(card, caption, 0, h * 2 / 3, w, h / 4,
                              fixtures::TextStyle{.height = 24, .shadow = true});
    if (glow > 0) {
        // For glow 1 to 4 the edge is 3 to 6 pixels wide and goes from (255, 175, 40) to (255,
        // 250, 160).
        card.Frame(0, 0, w, h, 2 + glow, Colour{255, uint8_t(150 + 25 * glow), uint8_t(40 * glow)});
    }
    return card.RoundCorners(8);
}

}  // namespace

Layout BacklogLayout()
{
    // The sheet is a translucent dark fill; each slot gets a faint separator 4 pixels above its
    // bottom and a frame 2 pixels around its face box.
    Picture sheet(800, 600, Colour{6, 10, 28, 190});
    for (int slot = 0; slot < 4; ++slot) {
        const int32_t top = SlotTop(slot);
        sheet.Over(24, top + kSlotHeight - 4, 700, 1, Colour{176, 188, 224, 110});
        sheet.Frame(kFaceX - 2, top + 8, kFaceSide + 4, kFaceSide + 4, 1, Colour{176, 188, 224, 90});
    }
    sheet.Draw(Block(kBarW, kBarH, Colour{20, 28, 56, 230}, 10).Frame(0, 0, kBarW, kBarH, 1, Colour{176, 188, 224}),
               kBarX, kBarY);
    Layout layout;
    layout.Image("BASE", 0, 0, std::move(sheet));
    for (int slot = 0; slot < 4; ++slot) {
        const std::string number = std::to_string(slot);
        // FACE and TEXT sit 10 pixels below each slot's top, and TEXT is 118 high.
        layout.Rect("FACE" + number, kFaceX, SlotTop(slot) + 10, kFaceSide, kFaceSide)
            .Rect("TEXT" + number, kTextX, SlotTop(slot) + 10, kTextW, kSlotHeight - 20);
    }
    layout.Rect("BAR", kBarX, kBarY, kBarW, kBarH);
    fixtures::ButtonStyle style;
    style.radius = 6;
    // UP sits 40 pixels above the bar and carries a help label; DOWN sits 6 pixels below it
    // without one. Both are 36 wide, starting 6 pixels left of the bar.
    layout.Button("UP", kBarX - 6, kBarY - 40, kBarW + 12, 34, "▲", "古い履歴へ", style)
        .Button("DOWN", kBarX - 6, kBarY + kBarH + 6, kBarW + 12, 34, "▼", {}, style);
    return layout;
}

Picture BacklogCursor()
{
    Picture cursor(kBarW, kBacklogCursorHeight);
    cursor.Gradient(Colour::Rgb(0xF0F4FF), Colour::Rgb(0x9CB0E0));
    // Three 2-pixel stripes are drawn, at the centre and 6 pixels above and below it.
    for (int32_t y = kBacklogCursorHeight / 2 - 6; y <= kBacklogCursorHeight / 2 + 6; y += 6) {
        cursor.Fill(6, y, kBarW - 12, 2, Colour::Rgb(0x50648C));
    }
    return cursor.RoundCorners(8);
}

Layout BacklogFaces(const std::vector<std::string>& keys)
{
    Layout layout;
    for (size_t i = 0; i < keys.size(); ++i) {
        // Each portrait's colours come from its key's position; the key "ETC" is drawn as a
        // silhouette.
        layout.Image(keys[i], 0, 0, Portrait(i, keys[i] == "ETC"));
    }
    return layout;
}

Layout MapLayout(bool indoor)
{
    Layout layout;
    Picture map = indoor ? IndoorMap() : OutdoorMap();
    Picture title = fixtures::Panel(180, 40, kPanelTop, kPanelBottom, kPanelFrame);
    fixtures::DrawTextCentred(title, indoor ? "屋内" : "屋外", 0, 0, 180, 40,
                              fixtures::TextStyle{.height = 24, .shadow = true});
    // The title panel naming the map's kind is drawn into the map at (20, 12).
    map.Draw(title, 20, 12);
    layout.Image("BASE", 0, 0, std::move(map));
    for (int k = 0; k < 4; ++k) {
        const std::string number = std::to_string(k);
        // P is the size of a MapIcon (128 x 34) and C the size of a MapCharacter figure (36 x 56),
        // each offset inside its room.
        layout.Rect("P" + number, kRoomX[k] + 36, kRoomY[k] + 88, kIconW, kIconH)
            .Rect("C" + number, kRoomX[k] + 150, kRoomY[k] + 22, 36, 56);
    }
    fixtures::ButtonStyle style;
    style.text.height = 20;
    // The SIDE label names the other map; the QLOAD button reuses the style with a different face
    // colour.
    layout.Button("SIDE", 630, 550, 150, 38, indoor ? "屋外へ" : "屋内へ", {}, style);
    style.face = Colour::Rgb(0x5A4A7A);
    layout.Button("QLOAD", 20, 550, 150, 38, "クイックロード", {}, style);
    return layout;
}

Layout MapIcon(std::string_view caption)
{
    fixtures::ButtonStyle style;
    style.face = Colour::Rgb(0x8C3A2A);
    style.radius = 12;
    style.text.height = 20;
    Layout button;
    button.Button("icon", 0, 0, kIconW, kIconH, caption, {}, style);
    // The same pictures titled by part alone, as the map reads them.
    Layout icon;
    for (const TitledPicture& frame : button.Frames()) {
        // Each title is cut after its last ':', so "SPOT:icon:enable" becomes "enable".
        icon.Frame(frame.title.substr(frame.title.rfind(':') + 1), 0, 0, frame.picture);
    }
    return icon;
}

Animation MapCharacter(Colour clothes, Colour hair)
{
    Animation animation;
    animation.fps = 6;
    animation.pingpong = true;
    // Over the four frames the body and head rise 0 to 3 pixels while the shadow stays put; the
    // result plays at 6 fps, ping-pong.
    for (int32_t bob = 0; bob < 4; ++bob) {
        Picture figure(36, 56);
        figure.Draw(Block(26, 6, Colour{0, 0, 0, 90}, 3), 5, 50);
        figure.Draw(Block(22, 24, clothes, 7), 7, 26 - bob);
        figure.Draw(Head(24, kSkin, hair, true), 6, 4 - bob);
        animation.Add(std::move(figure));
    }
    return animation;
}

Layout ImageMenuLayout(std::string_view title, const std::vector<MenuItem>& items)
{
    constexpr int32_t kCardW = 180, kCardH = 240, kGap = 28, kCardY = 200;
    Picture back(800, 600);
    back.Gradient(Colour::Rgb(0x0C1030), Colour::Rgb(0x30284C));
    const int32_t stars[][2] = {{60, 40}, {210, 90}, {330, 30}, {470, 70}, {620, 50}, {740, 110}, {120, 150}};
    for (const auto& star : stars) {
        back.Draw(Disc(4, Colour{255, 250, 220, 220}), star[0], star[1]);
    }
    fixtures::DrawTextCentred(back, title, 0, 100, 800, 48, fixtures::TextStyle{.height = 32, .shadow = true});
    Layout layout;
    layout.Image("BASE", 0, 0, std::move(back));
    const int32_t count = int32_t(items.size());
    // The cards are centred as a row: three cards start at (800 - 540 - 56) / 2 = 102.
    int32_t x = (800 - count * kCardW - (count - 1) * kGap) / 2;
    for (const MenuItem& item : items) {
        // No mask: the card's own shape is its hit area.
        layout.Spot(item.spot, "enable", x, kCardY, MenuCard(kCardW, kCardH, item.caption, item.colour, 0, 0));
        // Four focus frames are added under the same spot and part, with glow rising 1 to 4 and
        // the card lightened by 30.
        for (int glow = 1; glow <= 4; ++glow) {
            layout.Spot(item.spot, "focus", x, kCardY, MenuCard(kCardW, kCardH, item.caption, item.colour, glow, 30));
        }
        // The active card is drawn 2 pixels lower, darkened by 40, with the full glow.
        layout.Spot(item.spot, "active", x, kCardY + 2, MenuCard(kCardW, kCardH, item.caption, item.colour, 4, -40));
        x += kCardW + kGap;
    }
    return layout;
}

}  // namespace gamebuilder
