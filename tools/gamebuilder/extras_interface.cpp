/*
 * Builds the pictures, frame layouts and animation of the extras rooms and the credit cards, then
 * registers them on a Game under the engine's file names in AddExtrasInterface. The private
 * helpers share one look across rooms: a starry night backdrop with a gold heading, gradient
 * panels, shadowed text and one button style. Each room function draws its still artwork into a
 * full-screen BASE picture and adds named buttons, rectangles and images to a Layout. Game::Image
 * then encodes each result according to the extension of the name it is given. All positions
 * assume the 800 x 600 screen.
 */
#include "tools/gamebuilder/extras_interface.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <cstdio>

namespace gamebuilder {

using fixtures::Colour;
using fixtures::Picture;

// Indexed by heroine number minus one in CgRoomLayout and CgPageLayout, whose loops run from 1 to
// 5 to match the five entries.
const char* const kHeroineLabels[5] = {"ミロハ", "ノワ", "ヨセラ", "その他", "背景"};

namespace {

// Backdrop and the CG room's full-screen FRAME use these sizes. The literal positions in every
// room also assume them.
constexpr int32_t kScreenW = 800;
constexpr int32_t kScreenH = 600;

const Colour kNightTop{34, 26, 70};
const Colour kNightBottom{10, 12, 30};
const Colour kPanelTop{46, 52, 104, 210};
const Colour kPanelBottom{20, 22, 52, 230};
const Colour kPanelFrame{150, 156, 210};
const Colour kGold{255, 226, 150};
const Colour kPale{230, 232, 255};

// Every text gets a drop shadow. The designated initializers leave the other TextStyle fields at
// their defaults.
fixtures::TextStyle Text(int32_t height, Colour colour = kPale)
{
    return fixtures::TextStyle{.height = height, .colour = colour, .shadow = true};
}

// The shared button look. Callers change face for the replay tabs and the track buttons, and
// textHeight for larger labels.
fixtures::ButtonStyle RoomButton(int32_t textHeight = 18)
{
    fixtures::ButtonStyle style;
    style.face = Colour::Rgb(0x4A4E9A);
    style.radius = 6;
    style.text.height = textHeight;
    return style;
}

// Formats one int into a 16-byte buffer; snprintf cuts longer output to fit. For example,
// Number("%03d", 7) gives "007" and Number("%02d", 3) gives "03".
std::string Number(const char* format, int value)
{
    char text[16];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Every panel has the same top and bottom gradient and frame colour; only the size and corner
// radius vary.
Picture Panel(int32_t w, int32_t h, int32_t radius = 8)
{
    return fixtures::Panel(w, h, kPanelTop, kPanelBottom, kPanelFrame, radius);
}

// A room's still picture: a night gradient, a heading at the top left with a thin rule under it,
// and a faint band of stars.
Picture Backdrop(std::string_view heading)
{
    Picture picture(kScreenW, kScreenH);
    picture.Gradient(kNightTop, kNightBottom);
    // Sixty stars are placed by fixed modular steps, so the pattern is the same on every build. x
    // wraps over the width, y stays in 60 to 199, and alpha runs from 60 to 179. For i = 1: x =
    // 178, y = 149, alpha 113.
    for (int i = 0; i < 60; ++i) {
        const int32_t x = (i * 137 + 41) % kScreenW;
        const int32_t y = 60 + (i * 89) % 140;
        picture.Over(x, y, 2, 2, Colour{255, 255, 255, uint8_t(60 + (i * 53) % 120)});
    }
    fixtures::DrawText(picture, heading, 24, 14, Text(30, kGold));
    // A thin rule at y 52, just under the 30-pixel heading drawn at y 14.
    picture.Fill(24, 52, 300, 2, Colour{200, 180, 120, 200});
    return picture;
}

// A button of a room at its place, with a help label when help is given.
struct Place {
    // The spot is the name the engine reads. The label is the text shown on the button.
    const char* spot;
    const char* label;
    int32_t x, y, w, h;
    // Defaults to empty, so a place written with only six values gets no help label.
    const char* help = "";
};

// Adds the places in list order, all with the one style given.
void AddButtons(Layout& layout, std::initializer_list<Place> places, const fixtures::ButtonStyle& style)
{
    for (const Place& place : places) {
        layout.Button(place.spot, place.x, place.y, place.w, place.h, place.label, place.help, style);
    }
}

// A one-line label on a transparent picture of the text's size.
Picture Label(std::string_view text, const fixtures::TextStyle& style, int32_t w)
{
    // Four pixels taller than the text height. The width comes from the caller, and the text
    // starts at the top left.
    Picture label(w, style.height + 4);
    fixtures::DrawText(label, text, 0, 0, style);
    return label;
}

}  // namespace

// Ten frames, each named by its own digit character and placed at (0, 0), so the digit's name
// picks its cell.
Layout DigitsLayout(int32_t w, int32_t h, int32_t textHeight, Colour colour)
{
    Layout layout;
    for (char c = '0'; c <= '9'; ++c) {
        Picture digit(w, h);
        const std::string text(1, c);
        fixtures::DrawTextCentred(digit, text, 0, 0, w, h, Text(textHeight, colour));
        layout.Image(text, 0, 0, digit);
    }
    return layout;
}

// A row per rated heroine: her button, her meter and her rate in percent; the total below.
Layout CgRoomLayout()
{
    // Rows 1 to 5 are 80 pixels apart from y 80, so row 5 sits at y 400. Only rows 1 to 4 get a
    // panel, a percent sign and the P and G rectangles; heroine 5 has a button but no rate.
    Picture base = Backdrop("ＣＧ鑑賞");
    Layout layout;
    for (int i = 1; i <= 5; ++i) {
        const int32_t y = 80 + (i - 1) * 80;
        const std::string n = std::to_string(i);
        if (i <= 4) {
            base.Draw(Panel(560, 60), 200, y);
            fixtures::DrawText(base, "%", 724, y + 16, Text(24));
            // P<n> holds the rate number, just left of the '%' at x 724. G<n> is the bar size plus
            // 2, the size of the meter's frame.
            layout.Rect("P" + n, 672, y + 14, 48, 30).Rect("G" + n, 224, y + 20, kCgBarWidth + 2, kCgBarHeight + 2);
        }
        // At y + 4 with a height of 52, the button sits inside its 60-pixel row.
        layout.Button(n, 30, y + 4, 150, 52, kHeroineLabels[i - 1], {}, RoomButton(20));
    }
    fixtures::DrawText(base, "全体の回収率", 300, 494, Text(26));
    fixtures::DrawText(base, "%", 560, 494, Text(30));
    layout.Rect("TOTAL", 480, 488, 75, 40);
    layout.Image("BASE", 0, 0, base);

    // The meter's parts stand where the frame's own position puts them: the room moves them
    // together to each rectangle G<n>.
    Picture meter(kCgBarWidth + 2, kCgBarHeight + 2);
    // The bar pictures sit one pixel right of and below the frame's position, (51, 51) against
    // (50, 50), so they fill the inside of its one-pixel border. METER2 has the same size as
    // METER1 but a gold gradient.
    meter.Frame(1, Colour{230, 230, 250});
    Picture bar(kCgBarWidth, kCgBarHeight);
    bar.Gradient(Colour{130, 210, 255}, Colour{40, 96, 210});
    Picture full(kCgBarWidth, kCgBarHeight);
    full.Gradient(Colour{255, 236, 140}, Colour{230, 150, 40});
    layout.Image("METER", 50, 50, meter).Image("METER1", 51, 51, bar).Image("METER2", 51, 51, full);

    Picture frame(kScreenW, kScreenH);
    // A 2-pixel border inset 6 pixels from each screen edge, drawn on an otherwise empty
    // full-screen picture.
    frame.Frame(6, 6, kScreenW - 12, kScreenH - 12, 2, Colour{210, 190, 130, 220});
    layout.Image("FRAME", 0, 0, frame);

    layout.Button("REPLAY", 420, 540, 160, 40, "回想へ", "シーン回想の部屋へ", RoomButton());
    layout.Button("BACK", 610, 540, 160, 40, "戻る", {}, RoomButton());
    return layout;
}

// Nine thumbnail places in a 3 x 3 grid, the heading of each heroine's page, the rate or the
// completion mark, and the page and heroine buttons.
Layout CgPageLayout()
{
    Picture base = Backdrop("ＣＧ鑑賞");
    Layout layout;
    for (int slot = 0; slot < 9; ++slot) {
        // The slot's column is slot % 3 and its row is slot / 3, giving x 220, 406, 592 and y 92,
        // 238, 384. For example, slot 4 is at (406, 238) and is named "04".
        const int32_t x = 220 + (slot % 3) * 186;
        const int32_t y = 92 + (slot / 3) * 146;
        // The panel is 12 pixels larger and drawn 6 pixels up and to the left, leaving a 6-pixel
        // margin around each thumbnail rectangle.
        base.Draw(Panel(kThumbnailWidth + 12, kThumbnailHeight + 12, 4), x - 6, y - 6);
        layout.Rect(Number("%02d", slot), x, y, kThumbnailWidth, kThumbnailHeight);
    }
    layout.Image("BASE", 0, 0, base);
    // Pages per heroine. They give heading names from MR11 to MR52, for example MR31, MR32 and
    // MR33 for heroine 3. All headings share (220, 58), above the grid.
    const int pages[5] = {2, 2, 3, 1, 2};
    for (int h = 1; h <= 5; ++h) {
        for (int p = 1; p <= pages[h - 1]; ++p) {
            const std::string heading = std::string(kHeroineLabels[h - 1]) + "　その" + std::to_string(p);
            layout.Image("MR" + std::to_string(h) + std::to_string(p), 220, 58, Label(heading, Text(24, kGold), 360));
        }
        // Each heroine has its own completion label at (600, 20).
        layout.Image("COMP" + std::to_string(h), 600, 20, Label("コンプリート！", Text(24, kGold), 180));
        layout.Button(std::to_string(h), 30, 92 + (h - 1) * 64, 150, 50, kHeroineLabels[h - 1], {}, RoomButton(20));
    }
    // The percent sign lies 160 pixels in, so PROG drawn at x 520 puts it at x 680, just right of
    // the COMP rectangle spanning 600 to 672.
    Picture progress(200, 40);
    fixtures::DrawText(progress, "回収率", 0, 8, Text(24));
    fixtures::DrawText(progress, "%", 160, 8, Text(24));
    layout.Image("PROG", 520, 14, progress);
    layout.Rect("COMP", 600, 14, 72, 40);
    // Three page buttons at x 380, 450 and 520, the same for every heroine whatever her page
    // count.
    for (int p = 1; p <= 3; ++p) {
        layout.Button("P" + std::to_string(p), 380 + (p - 1) * 70, 552, 60, 36, std::to_string(p), "ページ",
                      RoomButton());
    }
    layout.Button("BACK", 640, 552, 130, 36, "戻る", {}, RoomButton());
    return layout;
}

Layout ThumbnailLayout(const Picture& picture)
{
    // Each thumbnail pixel averages its block of the picture.
    Picture small(kThumbnailWidth, kThumbnailHeight);
    for (int32_t y = 0; y < kThumbnailHeight; ++y) {
        for (int32_t x = 0; x < kThumbnailWidth; ++x) {
            // Source columns x0 up to (not including) x1 feed thumbnail column x. The max keeps at
            // least one pixel when the picture is narrower than the thumbnail. For an 800 x 600
            // picture every block is 5 x 5: column 0 reads 0 to 4.
            const int32_t x0 = x * picture.Width() / kThumbnailWidth;
            const int32_t x1 = std::max((x + 1) * picture.Width() / kThumbnailWidth, x0 + 1);
            const int32_t y0 = y * picture.Height() / kThumbnailHeight;
            const int32_t y1 = std::max((y + 1) * picture.Height() / kThumbnailHeight, y0 + 1);
            uint32_t sum[4] = {};
            for (int32_t sy = y0; sy < y1; ++sy) {
                for (int32_t sx = x0; sx < x1; ++sx) {
                    const Colour c = picture.At(sx, sy);
                    sum[0] += c.r, sum[1] += c.g, sum[2] += c.b, sum[3] += c.a;
                }
            }
            // n is at least 1 because of the max calls above. Each channel, alpha included, is
            // averaged with the division rounding down.
            const uint32_t n = uint32_t((x1 - x0) * (y1 - y0));
            small.Set(x, y, Colour{uint8_t(sum[0] / n), uint8_t(sum[1] / n), uint8_t(sum[2] / n), uint8_t(sum[3] / n)});
        }
    }
    // The focus look: lit from above, with a double gold edge.
    Picture focus = small;
    // A pale overlay over the top third gives the lit-from-above look.
    focus.Over(0, 0, kThumbnailWidth, kThumbnailHeight / 3, Colour{255, 250, 230, 70});
    // An outer 2-pixel gold frame, and a 1-pixel gold frame inset 4 pixels inside it.
    focus.Frame(2, kGold).Frame(4, 4, kThumbnailWidth - 8, kThumbnailHeight - 8, 1, kGold);
    Layout thumbnail;
    thumbnail.Frame("enable", 0, 0, small).Frame("focus", 0, 0, focus);
    return thumbnail;
}

// Dark diagonal hatching with the word for "not yet opened".
Picture LockedThumbnail()
{
    Picture locked(kThumbnailWidth, kThumbnailHeight, Colour{30, 30, 46});
    for (int32_t y = 0; y < kThumbnailHeight; ++y) {
        for (int32_t x = 0; x < kThumbnailWidth; ++x) {
            // Gives 2-pixel-wide diagonal stripes every 12 pixels, where x + y modulo 12 is 0 or
            // 1.
            if ((x + y) % 12 < 2) {
                locked.Set(x, y, Colour{52, 52, 76});
            }
        }
    }
    locked.Frame(1, Colour{90, 90, 128});
    fixtures::DrawTextCentred(locked, "未開放", 0, 0, kThumbnailWidth, kThumbnailHeight, Text(26, Colour{150, 150, 190}));
    return locked;
}

// The scenes in a column of wide buttons, each labelled with its scene, the sides as tabs above.
Layout ReplayRoomLayout(int side, const std::vector<std::string>& entries)
{
    Picture base = Backdrop("シーン回想");
    base.Draw(Panel(520, 420, 10), 140, 110);
    Layout layout;
    layout.Image("BASE", 0, 0, base);
    for (size_t i = 0; i < entries.size(); ++i) {
        // The label is the text after the first '-', or the whole line if there is none, so
        // "s01-Title" shows "Title". The spot keeps the full line as its name.
        const size_t dash = entries[i].find('-');
        const std::string label = dash == std::string::npos ? entries[i] : entries[i].substr(dash + 1);
        // Rows are 58 pixels apart from y 130. Rows 0 to 6 end inside the 420-high panel that
        // starts at y 110.
        layout.Button(entries[i], 170, 130 + int32_t(i) * 58, 460, 46, label, {}, RoomButton(20));
    }
    fixtures::ButtonStyle tab = RoomButton();
    // Side 1 gives both tabs one face colour; any other side gives both the other colour.
    tab.face = side == 1 ? Colour::Rgb(0x6A5AA8) : Colour::Rgb(0x4A6AA8);
    AddButtons(layout, {{"SIDE1", "見たシーン", 150, 68, 150, 38}, {"SIDE2", "すべて", 310, 68, 150, 38}}, tab);
    AddButtons(layout, {{"CG", "ＣＧへ", 440, 548, 150, 36}, {"BACK", "戻る", 620, 548, 150, 36}}, RoomButton());
    return layout;
}

// A stage on the left where the picture stands; groups, "YOSE" and the three steppers right.
Layout SceneViewerLayout(const std::vector<ViewGroup>& groups)
{
    Picture base = Backdrop("立ち絵鑑賞");
    base.Draw(Panel(320, 520, 12), 90, 70);
    Layout layout;
    const fixtures::ButtonStyle style = RoomButton();
    for (size_t i = 0; i < groups.size(); ++i) {
        // Two groups per row, at x 450 and 610, with rows 50 pixels apart from y 80.
        layout.Button(groups[i].spot, 450 + int32_t(i % 2) * 160, 80 + int32_t(i / 2) * 50, 140, 40, groups[i].label,
                      {}, style);
    }
    // The captions at x 548 sit between each pair of arrows (470 to 526 and 650 onward). Their y
    // values 308, 372 and 436 line up with the stepper rows 300, 364 and 428.
    const char* rows[3] = {"服", "絵", "表情"};
    for (int r = 0; r < 3; ++r) {
        fixtures::DrawText(base, rows[r], 548, 308 + r * 64, Text(22));
    }
    // PP/P, CP/C and FP/F are the left and right steppers of the three rows. YOSE is the only
    // place with a help label.
    AddButtons(layout,
               {{"YOSE", "ほかの子", 610, 30, 150, 36, "ほかの子を選ぶ"},
                {"PP", "←", 470, 300, 56, 40},
                {"P", "→", 650, 300, 56, 40},
                {"CP", "←", 470, 364, 56, 40},
                {"C", "→", 650, 364, 56, 40},
                {"FP", "←", 470, 428, 56, 40},
                {"F", "→", 650, 428, 56, 40},
                {"BACK", "戻る", 620, 540, 150, 40}},
               style);
    // BASE is added after the row captions have been drawn into it.
    layout.Image("BASE", 0, 0, base);
    return layout;
}

// The player on the left: the title of the track playing, the four controls under it and the
// record turning below; the pages of tracks on the right.
Layout MusicRoomLayout(const std::vector<int>& tracks)
{
    Picture base = Backdrop("音楽鑑賞");
    base.Draw(Panel(360, 150), 24, 70);
    base.Draw(Panel(390, 470), 396, 70);
    Layout layout;
    layout.Image("BASE", 0, 0, base);
    // "blank" and every track title share the top left (kTrackTitleX, kTrackTitleY), so whichever
    // one is shown stands in the same place.
    layout.Image("blank", kTrackTitleX, kTrackTitleY, Label("――", Text(28, Colour{150, 150, 190}), 320));
    for (int track : tracks) {
        // Titles are named "%03d": track 7 becomes frame "007" with the label "007 曲". These names
        // match the buttons of TrackListLayout.
        layout.Image(Number("%03d", track), kTrackTitleX, kTrackTitleY,
                     Label(Number("%03d ", track) + "曲", Text(28, kGold), 320));
    }
    AddButtons(layout,
               {{"REW", "≪", 44, 150, 74, 40, "前の曲"},
                {"PLAY", "再生", 126, 150, 74, 40, "曲を鳴らす"},
                {"STOP", "停止", 208, 150, 74, 40, "曲を止める"},
                {"FF", "≫", 290, 150, 74, 40, "次の曲"},
                {"PREV", "前のページ", 420, 548, 130, 36},
                {"NEXT", "次のページ", 640, 548, 130, 36},
                {"BACK", "戻る", 40, 548, 150, 36}},
               RoomButton());
    return layout;
}

// Two columns of track buttons inside the right panel.
Layout TrackListLayout(const std::vector<int>& tracks)
{
    Layout layout;
    // Buttons use a smaller text and a darker face than the room buttons.
    fixtures::ButtonStyle style = RoomButton(15);
    style.face = Colour::Rgb(0x30407A);
    // Half the tracks per column, rounded up, and at least 1. For 13 tracks perColumn is 7, so i =
    // 7 starts column 1 at (600, 84). For 20 tracks, row 9 sits at y 480.
    const int32_t perColumn = std::max(int32_t(tracks.size() + 1) / 2, 1);
    for (size_t i = 0; i < tracks.size(); ++i) {
        const int32_t column = int32_t(i) / perColumn;
        const int32_t row = int32_t(i) % perColumn;
        layout.Button(Number("%03d", tracks[i]), 414 + column * 186, 84 + row * 44, 168, 36,
                      Number("%03d ", tracks[i]) + "曲", {}, style);
    }
    return layout;
}

// A record turning: a dark disc with grooves and a label, its light catching one side and moving
// round over six frames.
Animation MusicAnimation()
{
    // Six 96-pixel frames at 10 fps make one turn of the light in 0.6 seconds.
    constexpr int32_t kSize = 96;
    constexpr double kPi = 3.14159265358979323846;
    Animation animation;
    animation.fps = 10;
    for (int f = 0; f < 6; ++f) {
        Picture disc(kSize, kSize);
        // The light moves 60 degrees per frame, π/3 radians times f.
        const double light = f * kPi / 3;
        for (int32_t y = 0; y < kSize; ++y) {
            for (int32_t x = 0; x < kSize; ++x) {
                const double dx = x + 0.5 - kSize / 2.0;
                const double dy = y + 0.5 - kSize / 2.0;
                const double r = std::sqrt(dx * dx + dy * dy);
                // Pixels outside the disc's radius of 48 are left as the picture made them.
                if (r > kSize / 2.0) {
                    continue;
                }
                // The label is the inner radius of 14. Inside it, a dark hole of radius 3.
                if (r < 14) {
                    disc.Set(x, y, r < 3 ? Colour{20, 20, 30} : Colour{200, 70, 90});
                    continue;
                }
                // The cosine of the angle between the pixel's direction and the light, clamped at
                // 0. Only the half facing the light brightens, and squaring the value narrows the
                // highlight.
                const double shine = std::max(0.0, std::cos(std::atan2(dy, dx) - light));
                const uint8_t groove = (int32_t(r) % 4 == 0) ? 14 : 0;
                // At most 28 + 14 + 90 = 132, so the value fits in a byte, as does the blue at 10
                // more.
                const uint8_t level = uint8_t(28 + groove + 90 * shine * shine);
                disc.Set(x, y, Colour{level, level, uint8_t(level + 10)});
            }
        }
        // Every frame is placed at (156, 290) in the room.
        animation.Add(disc, 156, 290);
    }
    return animation;
}

// Returns an empty list when first is greater than last.
std::vector<int> Tracks(int first, int last)
{
    std::vector<int> tracks;
    for (int track = first; track <= last; ++track) {
        tracks.push_back(track);
    }
    return tracks;
}

Layout CreditsLayout(const std::vector<CreditCard>& cards)
{
    Layout layout;
    for (const CreditCard& card : cards) {
        constexpr int32_t kLineH = 32;
        // Each line takes 44 pixels, plus a 40-pixel margin: three lines give a 172-pixel card.
        // Line i starts at y 20 + 44 i.
        Picture picture(600, int32_t(card.lines.size()) * (kLineH + 12) + 40);
        picture.Gradient(Colour{0, 0, 0, 0}, Colour{0, 0, 24, 140});
        for (size_t i = 0; i < card.lines.size(); ++i) {
            fixtures::DrawTextCentred(picture, card.lines[i], 0, 20 + int32_t(i) * (kLineH + 12), 600, kLineH,
                                      i == 0 ? Text(kLineH, kGold) : Text(kLineH - 6));
        }
        // The card's frame is titled with its name and placed at its x and y.
        layout.Image(card.name, card.x, card.y, picture);
    }
    return layout;
}

void AddExtrasInterface(Game& game, const std::vector<std::string>& replayEntries)
{
    game.Image("sys_room_cg.mng", CgRoomLayout());
    game.Image("sys_room_cg_num.mng", DigitsLayout(16, 30, 26, kPale));
    game.Image("sys_room_cg_num2.mng", DigitsLayout(25, 40, 34, kGold));
    game.Image("sys_room_cg_main.mng", CgPageLayout());
    game.Image("sys_room_cg_main_num2.mng", DigitsLayout(36, 40, 34, kGold));
    game.Image("sys_room_cg_main_num.mng", DigitsLayout(16, 26, 22, Colour{255, 255, 170}));
    game.Image("sample/blank.png", LockedThumbnail());
    // Side 1 goes to "_1" and side 0 to "_2", both with the same entries.
    game.Image("sys_room_replay_1.mng", ReplayRoomLayout(1, replayEntries));
    game.Image("sys_room_replay_2.mng", ReplayRoomLayout(0, replayEntries));
    game.Image("sys_room_view.mng",
               SceneViewerLayout({{"MRMR", "ミロハ"}, {"MRYO", "ヨセラ"}, {"MRPA", "ノワ"}, {"MRKU", "町の人"}}));
    // The music room gets a title for every track of both pages, 100 to 112 and then 1 to 20, 33
    // titles in all. Each page then gets only its own range.
    std::vector<int> tracks = Tracks(100, 112);
    const std::vector<int> collection = Tracks(1, 20);
    tracks.insert(tracks.end(), collection.begin(), collection.end());
    game.Image("sys_room_music.mng", MusicRoomLayout(tracks));
    game.Image("sys_room_music_1.mng", TrackListLayout(Tracks(100, 112)));
    game.Image("sys_room_music_2.mng", TrackListLayout(collection));
    game.Image("sys_room_music_anime.mng", MusicAnimation());
}

}  // namespace gamebuilder
