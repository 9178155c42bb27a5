// The extras rooms (CG gallery, replay, scene viewer, music room) and the ending credits.
#include "sample/art.h"
#include "sample/screens.h"
#include "sample/widgets.h"

#include <cstdio>
#include <string>

namespace sample {

using fixtures::Colour;
using fixtures::Picture;
using gamebuilder::Animation;
using gamebuilder::Game;
using gamebuilder::Layout;

namespace {

// The heroines of the gallery in their fixed order, with their pages; the fifth are the
// backgrounds, never locked.
struct Heroine {
    // Shown on the heroine's buttons in the CG rooms and, followed by a page number, on her page
    // headings.
    const char* name;
    // How many headings CgPage makes for her, named MR<heroine><page>. For example, Yosera's 3
    // gives MR31, MR32 and MR33.
    int pages;
};
// A heroine's index plus one is her button name, "1" to "5". CgRoom gives only the first four a
// rate and a meter.
constexpr Heroine kHeroines[5] = {{"ミロハ", 2}, {"ノワ", 2}, {"ヨセラ", 3}, {"その他", 1}, {"背景", 2}};

// Every gallery picture with its thumbnail.
const char* const kGalleryPictures[] = {"ev_mi01", "ev_mi02", "ev_no01", "ev_no02", "ev_yo01", "ev_yo02",
                                        "ev_yo03", "ev_etc01", "ev_bg1", "ev_bg2", "ev_bg3"};

// The one thumbnail size, shared by CgPage's slots, Thumbnail and LockedThumbnail, so a change
// here keeps all three matching.
constexpr int32_t kThumbW = 160, kThumbH = 120;

// Formats one number into a 16-byte buffer; snprintf truncates anything longer than 15 characters.
// For example, "%02d" with 3 gives "03", and "%03d " with 7 gives "007 ".
std::string Number(const char* format, int value)
{
    char text[16];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Every room passes the same pair of colours, so the rooms differ only in their heading.
Picture RoomBackdrop(std::string_view heading)
{
    return Backdrop(heading, Colour{28, 20, 60}, Colour{8, 8, 24});
}

// CG room: a row per heroine with her collection rate and meter; the total below.
Layout CgRoom()
{
    // Panels and labels are drawn into base first; it goes into the layout as BASE only after all
    // drawing on it is done.
    Picture base = RoomBackdrop("ＣＧ鑑賞");
    Layout layout;
    for (int i = 1; i <= 4; ++i) {
        // Rows are 90 pixels apart: heroine 1 at y=90, heroine 4 at y=360. The fifth button at 450
        // keeps that spacing.
        const int32_t y = 90 + (i - 1) * 90;
        base.Draw(fixtures::Panel(560, 74, Colour{50, 50, 100, 200}, Colour{24, 24, 56, 220}, Colour{140, 140, 200}, 8),
                  200, y);
        fixtures::DrawText(base, "%", 720, y + 24, GameText(22));
        const std::string n = std::to_string(i);
        // P<n> holds the rate's digits just left of the "%" drawn at 720. G<n> is 220 x 20, the
        // same size as the METER picture.
        layout.Rect("P" + n, 664, y + 22, 48, 30).Rect("G" + n, 420, y + 28, 220, 20);
        layout.Button(n, 30, y + 10, 150, 54, kHeroines[i - 1].name, {}, GameButton(20));
    }
    // The fifth button gets no P, G or panel of its own, unlike the four heroines above.
    layout.Button("5", 30, 450, 150, 54, kHeroines[4].name, {}, GameButton(20));
    fixtures::DrawText(base, "全体の回収率", 230, 462, GameText(24));
    fixtures::DrawText(base, "%", 560, 462, GameText(28));
    // Ends at 555, just left of the total's "%" at 560.
    layout.Rect("TOTAL", 480, 456, 75, 40);
    layout.Image("BASE", 0, 0, base);
    // The meter frame has a 2-pixel border, so the 216 x 16 bars (220 − 2·2) fit inside it at an
    // offset of 2.
    Picture meter(220, 20);
    meter.Frame(2, Colour{220, 220, 240}).RoundCorners(4);
    Picture bar(216, 16);
    bar.Gradient(Colour{120, 200, 255}, Colour{40, 90, 200}, fixtures::Direction::Down);
    Picture full(216, 16);
    full.Gradient(Colour{255, 230, 120}, Colour{230, 150, 40});
    // The bar and the full bar are placed relative to the frame's own position.
    layout.Image("METER", 100, 100, meter).Image("METER1", 102, 102, bar).Image("METER2", 102, 102, full);
    // The outline sits 6 pixels in from every edge: 6 + 788 = 794, leaving 6 to the 800 edge.
    Picture frame(800, 600);
    frame.Frame(6, 6, 788, 588, 2, Colour{200, 180, 120, 220});
    layout.Image("FRAME", 0, 0, frame);
    const fixtures::ButtonStyle style = GameButton(18);
    layout.Button("REPLAY", 420, 530, 160, 40, "回想へ", "シーン回想の部屋", style);
    layout.Button("BACK", 610, 530, 160, 40, "戻る", {}, style);
    return layout;
}

// A CG page: heading per heroine and page, nine thumbnail places, page and heroine buttons.
Layout CgPage()
{
    Layout layout;
    Picture base = RoomBackdrop("ＣＧ鑑賞");
    // Nine slots in a 3 × 3 grid; slot 4, for example, is at x = 200 + 1·190 = 390 and y = 110 +
    // 1·150 = 260. Each panel is 12 pixels larger and set 6 up and left, so the thumbnail sits
    // with a 6-pixel margin. Rects are named "00" to "08".
    for (int slot = 0; slot < 9; ++slot) {
        const int32_t x = 200 + (slot % 3) * 190, y = 110 + (slot / 3) * 150;
        base.Draw(fixtures::Panel(kThumbW + 12, kThumbH + 12, Colour{20, 20, 40, 220}, Colour{10, 10, 24, 220},
                                  Colour{90, 90, 140}, 4),
                  x - 6, y - 6);
        layout.Rect(Number("%02d", slot), x, y, kThumbW, kThumbH);
    }
    layout.Image("BASE", 0, 0, base);
    // Every heading image and every COMP<h> image shares one position, so they overlap in the
    // layout.
    for (int h = 1; h <= 5; ++h) {
        for (int p = 1; p <= kHeroines[h - 1].pages; ++p) {
            Picture heading(360, 36);
            fixtures::DrawText(heading, std::string(kHeroines[h - 1].name) + "　その" + std::to_string(p), 0, 0,
                               GameText(28, {255, 236, 190}));
            layout.Image("MR" + std::to_string(h) + std::to_string(p), 200, 66, heading);
        }
        Picture complete(170, 30);
        fixtures::DrawText(complete, "コンプリート！", 0, 0, GameText(24, {255, 220, 120}));
        layout.Image("COMP" + std::to_string(h), 600, 24, complete);
        // Buttons are 64 apart from y=80, so the fifth stands at 336.
        layout.Button(std::to_string(h), 20, 80 + (h - 1) * 64, 150, 50, kHeroines[h - 1].name, {}, GameButton(20));
    }
    Picture progress(200, 30);
    fixtures::DrawText(progress, "回収率", 0, 0, GameText(24));
    fixtures::DrawText(progress, "%", 170, 0, GameText(24));
    layout.Image("PROG", 560, 20, progress);
    // Sits inside PROG, between the label and the "%" at 560 + 170 = 730. It is distinct from the
    // COMP1 to COMP5 images.
    layout.Rect("COMP", 638, 14, 72, 40);
    // Three page buttons match the most pages any heroine has (Yosera's 3).
    for (int p = 1; p <= 3; ++p) {
        layout.Button("P" + std::to_string(p), 380 + (p - 1) * 70, 548, 60, 36, std::to_string(p), "ページ",
                      GameButton(18));
    }
    layout.Button("BACK", 640, 548, 130, 36, "戻る", {}, GameButton(18));
    return layout;
}

// A thumbnail: the picture reduced, and a lighter, framed focus look.
Layout Thumbnail(const Picture& picture)
{
    // The focus look is the reduced picture with a faint warm overlay and a 3-pixel frame. The two
    // looks are kept as the frames "enable" and "focus".
    Picture small = Scale(picture, kThumbW, kThumbH);
    Picture focus = small;
    focus.Over(0, 0, kThumbW, kThumbH, Colour{255, 240, 200, 50}).Frame(3, Colour{255, 220, 120});
    Layout thumb;
    thumb.Frame("enable", 0, 0, small).Frame("focus", 0, 0, focus);
    return thumb;
}

Picture LockedThumbnail()
{
    // The same size as real thumbnails so it fits the same slots. AddRooms stores it as
    // sample/blank.png.
    Picture locked(kThumbW, kThumbH);
    locked.Gradient(Colour{50, 50, 70}, Colour{24, 24, 36}).Frame(1, Colour{90, 90, 120});
    fixtures::DrawTextCentred(locked, "？", 0, 0, kThumbW, kThumbH, GameText(48, {120, 120, 160}));
    return locked;
}

// The two sides of the replay room list the same scenes; the second side shows locked ones greyed.
Layout ReplayRoom(bool first)
{
    Picture base = RoomBackdrop("シーン回想");
    fixtures::DrawText(base, first ? "見たシーン" : "すべてのシーン", 600, 20, GameText(18, {200, 210, 240}));
    Layout layout;
    layout.Image("BASE", 0, 0, base);
    // Each row pairs a button name with its label. The buttons stand 80 apart: y = 110, 190, 270.
    const char* scenes[3][2] = {{"1-scene_mi01", "ミロハと星図"}, {"2-scene_no01", "庭のノワ"}, {"3-OP", "オープニング"}};
    for (int i = 0; i < 3; ++i) {
        layout.Button(scenes[i][0], 200, 110 + i * 80, 400, 56, scenes[i][1], {}, GameButton(22));
    }
    const fixtures::ButtonStyle style = GameButton(18);
    layout.Button("SIDE1", 40, 110, 130, 40, "見たもの", {}, style);
    layout.Button("SIDE2", 40, 160, 130, 40, "すべて", {}, style);
    layout.Button("CG", 440, 530, 150, 40, "ＣＧへ", {}, style);
    layout.Button("BACK", 620, 530, 150, 40, "戻る", {}, style);
    return layout;
}

// The scene viewer's frame, as wide as a figure and centred where the engine stands the figure.
constexpr int32_t kViewFrameX = 100, kViewFrameY = 70, kViewFrameH = 520;
// A panel's outer and inner lines take its last four rows.
constexpr int32_t kPanelBorder = 4;

Layout ViewRoom()
{
    Picture base = RoomBackdrop("立ち絵鑑賞");
    // The panel spans x 100 to 400 and y 70 to 590.
    base.Draw(fixtures::Panel(kFigureW, kViewFrameH, Colour{40, 40, 80, 160}, Colour{20, 20, 40, 160},
                              Colour{100, 100, 150}, 10),
              kViewFrameX, kViewFrameY);
    Layout layout;
    const fixtures::ButtonStyle style = GameButton(18);
    layout.Button("MRMR", 460, 90, 140, 40, "ミロハ", {}, style);
    layout.Button("YOSE", 620, 90, 140, 40, "ほかの子", "ほかの子を選ぶ", style);
    layout.Button("MRYO", 460, 140, 140, 40, "ヨセラ", {}, style);
    layout.Button("MRPA", 620, 140, 140, 40, "ノワ", {}, style);
    layout.Button("MRKU", 460, 190, 140, 40, "町の人", {}, style);
    // Each row lists the right-arrow button's name, the left-arrow button's name (the same with P
    // added) and the label drawn between them at x=540. The rows stand at y = 280, 340, 400.
    const char* rows[3][3] = {{"P", "PP", "服"}, {"C", "CP", "絵"}, {"F", "FP", "表情"}};
    for (int r = 0; r < 3; ++r) {
        const int32_t y = 280 + r * 60;
        fixtures::DrawText(base, rows[r][2], 540, y + 8, GameText(20));
        layout.Button(rows[r][1], 470, y, 50, 40, "←", {}, style);
        layout.Button(rows[r][0], 640, y, 50, 40, "→", {}, style);
    }
    layout.Image("BASE", 0, 0, base);
    layout.Button("BACK", 620, 530, 150, 40, "戻る", {}, style);
    return layout;
}

struct Track {
    // Printed with three digits, and it names the track's image and button, e.g. 5 becomes "005".
    int number;
    const char* title;
};

// The music room's list: page 1 holds the story's pieces 100 to 112, page 2 the sound collection.
Layout MusicRoom(const std::vector<Track>& tracks)
{
    // The left panel (x 30 to 390) is for the list; the right one (x 410 to 770, y 70 to 190)
    // holds the current title and the controls.
    Picture base = RoomBackdrop("音楽鑑賞");
    base.Draw(fixtures::Panel(360, 460, Colour{30, 30, 70, 200}, Colour{14, 14, 36, 220}, Colour{110, 110, 170}, 8), 30,
              70);
    base.Draw(fixtures::Panel(360, 120, Colour{40, 60, 100, 220}, Colour{20, 30, 60, 220}, Colour{120, 150, 200}, 8), 410,
              70);
    Layout layout;
    layout.Image("BASE", 0, 0, base);
    Picture blank(340, 40);
    fixtures::DrawText(blank, "――", 0, 0, GameText(28, {150, 150, 190}));
    // "blank" and every title image share the spot 430,100. Story numbers 100 to 112 and
    // collection numbers 1 to 20 give names "100" to "112" and "001" to "020", which never clash.
    layout.Image("blank", 430, 100, blank);
    for (const Track& track : tracks) {
        Picture title(340, 40);
        fixtures::DrawText(title, Number("%03d ", track.number) + track.title, 0, 0, GameText(26, {255, 236, 190}));
        layout.Image(Number("%03d", track.number), 430, 100, title);
    }
    const fixtures::ButtonStyle style = GameButton(18);
    const char* controls[4][3] = {{"REW", "≪", "前の曲"}, {"PLAY", "再生", "曲を鳴らす"}, {"STOP", "停止", "曲を止める"}, {"FF", "≫", "次の曲"}};
    // The controls go 82 apart, x = 430, 512, 594, 676; the last ends at 746, inside the right
    // panel.
    for (int i = 0; i < 4; ++i) {
        layout.Button(controls[i][0], 430 + i * 82, 210, 70, 44, controls[i][1], controls[i][2], style);
    }
    layout.Button("PREV", 40, 540, 120, 36, "前のページ", {}, style);
    layout.Button("NEXT", 260, 540, 120, 36, "次のページ", {}, style);
    layout.Button("BACK", 620, 540, 150, 36, "戻る", {}, style);
    return layout;
}

Layout TrackList(const std::vector<Track>& tracks)
{
    Layout layout;
    fixtures::ButtonStyle style = GameButton(15);
    style.face = Colour::Rgb(0x2C3C6C);
    // Rounds up, so the first column takes the odd track. 13 story tracks give 7 per column, and
    // track index 7 starts column 1; 20 tracks give 10 and 10. An empty list gives 0, but then the
    // loop never runs, so nothing divides by it.
    const int32_t perColumn = int32_t(tracks.size() + 1) / 2;
    for (size_t i = 0; i < tracks.size(); ++i) {
        const int32_t column = int32_t(i) / perColumn, row = int32_t(i) % perColumn;
        layout.Button(Number("%03d", tracks[i].number), 44 + column * 172, 84 + row * 42, 160, 34,
                      Number("%03d ", tracks[i].number) + tracks[i].title, {}, style);
    }
    return layout;
}

Animation MusicAnimation()
{
    Animation animation;
    animation.fps = 8;
    animation.pingpong = true;
    for (int f = 0; f < 5; ++f) {
        Picture bars(200, 80);
        for (int b = 0; b < 8; ++b) {
            // Heights run from 12 to 12 + 8·7 = 68, within the 80-pixel frame. For example, b=0
            // and f=1 gives 13 % 9 = 4, so 40. The bars are 18 wide every 25 pixels; the last
            // spans 175 to 193.
            const int32_t h = 12 + ((b * 7 + f * 13) % 9) * 7;
            bars.Gradient(b * 25, 80 - h, 18, h, Colour{255, 220, 120}, Colour{220, 90, 60});
        }
        animation.Add(bars, 480, 300);
    }
    return animation;
}

std::vector<Track> StoryTracks()
{
    // Thirteen pieces, numbered 100 to 112, for page 1.
    return {{100, "星見の丘"},   {101, "丘の上の天文台"}, {102, "古い本の匂い"}, {103, "雨の夜"},
            {104, "流れ星"},     {105, "茜色の空"},      {106, "星図"},         {107, "内緒の場所"},
            {108, "ランプの灯"}, {109, "夜明け前"},      {110, "願いごと"},     {111, "また明日"},
            {112, "おしまいの歌"}};
}

std::vector<Track> CollectionTracks()
{
    std::vector<Track> tracks;
    static const char* const titles[20] = {"小品一", "小品二", "小品三", "小品四", "小品五", "小品六", "小品七",
                                           "小品八", "小品九", "小品十", "小品十一", "小品十二", "小品十三",
                                           "小品十四", "小品十五", "小品十六", "小品十七", "小品十八", "小品十九",
                                           "小品二十"};
    // Numbers 1 to 20 map to titles[n-1].
    for (int n = 1; n <= 20; ++n) {
        tracks.push_back({n, titles[n - 1]});
    }
    return tracks;
}

// A credits card: lines of text centred on a soft dark band.
Picture CreditCard(const std::vector<std::string>& lines, int32_t height)
{
    // Each line takes its height plus 14, and the card adds 40. Two lines at 36 give 2·50 + 40 =
    // 140. The first line uses the title style, 4 pixels taller.
    Picture card(600, int32_t(lines.size()) * (height + 14) + 40);
    card.Gradient(Colour{0, 0, 0, 0}, Colour{0, 0, 20, 130});
    for (size_t i = 0; i < lines.size(); ++i) {
        fixtures::DrawTextCentred(card, lines[i], 0, 20 + int32_t(i) * (height + 14), 600, height,
                                  i == 0 ? TitleText(height + 4, {255, 220, 160}) : GameText(height));
    }
    return card;
}

}  // namespace

Picture ViewerFigure(const Picture& figure)
{
    // below = 600 − (70 + 520 − 4) = 14, so a 480-high figure becomes 494. Placed with its bottom
    // on the screen's bottom, the figure itself ends at 586, where the panel's border begins.
    const int32_t below = kScreenH - (kViewFrameY + kViewFrameH - kPanelBorder);
    Picture standing(figure.Width(), figure.Height() + below);
    standing.Draw(figure, 0, 0);
    return standing;
}

void AddRooms(Game& game, std::string_view pack)
{
    game.Image("sys_room_cg.mng", CgRoom()).In(pack);
    Layout smallDigits, bigDigits, pageDigits, thumbDigits;
    AddDigits(smallDigits, 16, 30, GameText(26));
    AddDigits(bigDigits, 25, 40, GameText(36, {255, 236, 190}));
    AddDigits(pageDigits, 36, 40, GameText(36, {255, 236, 190}));
    AddDigits(thumbDigits, 16, 26, GameText(22, {255, 255, 160}));
    game.Image("sys_room_cg_num.mng", smallDigits).In(pack);
    game.Image("sys_room_cg_num2.mng", bigDigits).In(pack);
    game.Image("sys_room_cg_main.mng", CgPage()).In(pack);
    game.Image("sys_room_cg_main_num2.mng", pageDigits).In(pack);
    game.Image("sys_room_cg_main_num.mng", thumbDigits).In(pack);
    // Each gallery name gets a thumbnail layout made from its own event picture, stored as
    // sample/<name>.mng.
    for (const char* name : kGalleryPictures) {
        game.Image("sample/" + std::string(name) + ".mng", Thumbnail(EventPicture(name))).In(pack);
    }
    game.Image("sample/blank.png", LockedThumbnail()).In(pack);

    game.Image("sys_room_replay_1.mng", ReplayRoom(true)).In(pack);
    game.Image("sys_room_replay_2.mng", ReplayRoom(false)).In(pack);
    game.Image("sys_room_view.mng", ViewRoom()).In(pack);

    // Story first, then the collection: 33 tracks, whose titles all go into the room layout, while
    // each page gets its own list.
    const std::vector<Track> story = StoryTracks(), collection = CollectionTracks();
    std::vector<Track> all = story;
    all.insert(all.end(), collection.begin(), collection.end());
    game.Image("sys_room_music.mng", MusicRoom(all)).In(pack);
    game.Image("sys_room_music_1.mng", TrackList(story)).In(pack);
    game.Image("sys_room_music_2.mng", TrackList(collection)).In(pack);
    game.Image("sys_room_music_anime.mng", MusicAnimation()).In(pack);
}

void AddCredits(Game& game, std::string_view pack)
{
    Layout first, second;
    // Every card is 600 wide at x=100, so it is centred on the 800-pixel screen.
    first.Image("title", 100, 180, CreditCard({"星見の丘", "ヴェスク・ヴォスク制作室"}, 36));
    first.Image("story", 100, 200, CreditCard({"お話", "丘の上の物書き"}, 28));
    first.Image("art", 100, 200, CreditCard({"絵", "図形と階調の係"}, 28));
    first.Image("music", 100, 200, CreditCard({"音楽と声", "正弦波の楽団", "合成音声のみなさん"}, 28));
    second.Image("cast", 100, 160, CreditCard({"出演", "ミロハ", "ノワ", "ヨセラ"}, 28));
    second.Image("thanks", 100, 200, CreditCard({"遊んでくれたあなたへ", "ありがとう"}, 28));
    // Low, over the dark hill.
    second.Image("fin", 100, 372, CreditCard({"おしまい", "右クリックか Esc で戻ります"}, 28));
    game.Image("end_FG.mng", first).In(pack);
    game.Image("end_FG2.mng", second).In(pack);
    // Backgrounds a little wider than the screen, so they travel while the names pass, with
    // nothing bright where the names go (the middle of the screen from 175 pixels down): the
    // observatory stands near their left end, so the night's lit window leaves the screen on the
    // left as the sky scrolls, and the evening's pale tower comes in from the left edge and stays
    // by it; the stars keep high above the names.
    const HillPlaces clear{0.15, 0.28};
    game.Image("end_sky.png", Hill(Time::Night, 1100, 400, 1, clear)).In(pack);
    game.Image("end_hill.png", Hill(Time::Evening, 1000, 400, 1, clear)).In(pack);
}

}  // namespace sample
