// The sample game's screens composed from their layout files the way the screens draw them
// (background, then the layout's pictures, then the spots in their looks) and written to PNG
// files beside this program, for people to look at; the checks say the looks are there.
#include "game/extras/kernel_room_data.h"
#include "graphics/canvas.h"
#include "graphics/multi_image.h"
#include "graphics/spot_map.h"
#include "sample_files.h"
#include "test_pointer.h"
#include "tools/imagefixtures/image_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>

namespace {

// An 800 x 600 screen with the picture drawn at its own position.
void Screen(cCanvas& screen, const char* background)
{
    // The canvas has three bytes per pixel and is always 800 by 600; Region and ChangedOutside
    // hard-code that 800-pixel row when they work out byte offsets. With a null background the
    // canvas stays as Create leaves it.
    screen.Create(3, 800, 600);
    if (background) {
        std::string bytes = Load(background);
        cStream stream(bytes.data(), uint32_t(bytes.size()));
        cImage picture;
        // EXPECT rather than ASSERT, so a picture that fails to decode is still passed to Draw,
        // and the screen goes on to be composed and written.
        EXPECT_TRUE(ReadImage(stream, picture)) << background;
        screen.Draw(picture);
    }
}

// Draws a sample file at a chosen place. If decoding fails, the ASSERT returns from this helper
// only, so the calling test goes on without the picture.
void Place(cCanvas& screen, const char* name, int32_t x, int32_t y)
{
    std::string bytes = Load(name);
    cStream stream(bytes.data(), uint32_t(bytes.size()));
    cImage picture;
    ASSERT_TRUE(ReadImage(stream, picture)) << name;
    // Draw uses the picture's own position, so the position is set first. Screen skips this and
    // draws the background where the file puts it.
    picture.SetPosition(x, y);
    screen.Draw(picture);
}

void WritePng(const cCanvas& screen, const std::string& file)
{
    fixtures::PngImage png;
    png.width = uint32_t(screen.GetWidth());
    png.height = uint32_t(screen.GetHeight());
    // PNG colour type 2 is truecolour with three samples per pixel and no alpha, which matches the
    // canvas's three bytes.
    png.colourType = 2;
    const uint8_t* pixels = screen.GetPixels();
    for (size_t i = 0; i < size_t(png.width) * png.height; ++i) {
        // Reverses the order of the three bytes of each pixel while copying. Pixel i starts at
        // byte i*3, so pixel 2 gives the bytes at 8, 7, 6.
        png.samples.insert(png.samples.end(), {pixels[i * 3 + 2], pixels[i * 3 + 1], pixels[i * 3]});
    }
    png.filter = 0;
    // The file goes to the working directory through a temporary stream that closes at the end of
    // the statement. A failed write is not checked.
    std::ofstream(file, std::ios::binary) << fixtures::EncodePng(png);
}

// The bytes of a rectangle of the screen, to compare looks.
std::string Region(const cCanvas& screen, int32_t x, int32_t y, int32_t w, int32_t h)
{
    std::string bytes;
    for (int32_t row = y; row < y + h; ++row) {
        // Copies w*3 bytes from each of h rows. For the heading rule (x 30, y 58, w 740, h 1) that
        // is 2220 bytes starting at (58*800+30)*3 = 139290. There is no bounds check, so callers
        // keep the rectangle on the canvas.
        bytes.append(reinterpret_cast<const char*>(screen.GetPixels()) + (size_t(row) * 800 + size_t(x)) * 3,
                     size_t(w) * 3);
    }
    return bytes;
}

// Draws the layout's BASE and its spots with one of them focused; false when the spot is absent.
bool DrawLayout(cCanvas& screen, cMultiImage& layout, const char* focused, bool help)
{
    // BASE goes under the spots, so any pixel the spots leave alone shows the page itself.
    screen.Draw(layout.GetImage("BASE"));
    cSpotMap spots = layout.GetSpotMap();
    spots.EnableAll();
    // With no spot to focus, found stays true, so the plain draw can only fail on its ASSERT in
    // the caller.
    const bool found = !focused || spots.SetFocus(focused);
    spots.GetHovered();
    spots.Draw(screen);
    // Help is drawn only for the focused screen, so the comparison also picks up the help drawn
    // for the focused spot.
    if (help) {
        spots.DrawHelp(screen);
    }
    return found;
}

// Draws a layout twice, with and without the focus on one spot, writes the focused picture and
// checks that the focus changes the spot's rectangle. under draws over the background first, extra
// over everything.
void ExpectFocusLook(const char* background, const char* file, const char* spot, const std::string& png,
                     void (*extra)(cCanvas&) = nullptr, void (*under)(cCanvas&) = nullptr)
{
    TestPointer pointer;
    cMultiImage layout;
    ASSERT_TRUE(layout.Load(file)) << file;
    cCanvas plain;
    Screen(plain, background);
    if (under) {
        under(plain);
    }
    ASSERT_TRUE(DrawLayout(plain, layout, nullptr, false));
    pointer.SetPos(-1, -1);
    cCanvas focused;
    Screen(focused, background);
    if (under) {
        under(focused);
    }
    ASSERT_TRUE(DrawLayout(focused, layout, spot, true)) << file << " " << spot;
    if (extra) {
        extra(focused);
    }
    WritePng(focused, png);
    // A 20 by 12 box around the pointer, clamped at the top and left edges. For example, a pointer
    // at (5, 3) gives a box starting at (0, 0).
    const int32_t x = std::max(pointer.x - 10, 0), y = std::max(pointer.y - 6, 0);
    EXPECT_NE(Region(plain, x, y, 20, 12), Region(focused, x, y, 20, 12)) << file << ": " << spot << " looks focused";
}

TEST(SampleScreens, MessageWindowOverTheSceneWithAButtonPointedAt)
{
    // The figure is passed as under, so it sits between the background and the message window, as
    // in play.
    ExpectFocusLook("img/bg_hill_day.png", "sys_if_main.mng", "SAVE", "screen_message.png", nullptr,
                    [](cCanvas& screen) { Place(screen, "img/ch_miroha.psd", 250, 120); });
}

TEST(SampleScreens, SaveScreenWithDigitsInTheSlotGaps)
{
    // The digits are passed as extra, so they are drawn after the layout and its focused spot, and
    // they are not part of the focus comparison.
    ExpectFocusLook(nullptr, "sys_if_save.mng", "PAGE3", "screen_save.png", [](cCanvas& screen) {
        // One slot written as the save screen writes it: digits, and gaps where the page shows
        // the separators.
        cMultiImage digits, layout;
        ASSERT_TRUE(digits.Load("sys_if_save_num.mng"));
        ASSERT_TRUE(layout.Load("sys_if_save.mng"));
        const cRect& slot = layout.GetRect("F2");
        // For example, '0' is drawn at slot.x+7, '2' at +22, the '.' moves on 21 to +58 for the
        // next '2'. The whole string is 12 digits at 15 plus 2*21, 2*14 and 9, which is 259
        // pixels.
        int32_t x = slot.x + 7;
        for (char c : std::string("02.26/12/14.19:40")) {
            const int32_t advance = c == '.' ? 21 : c == '/' ? 14 : c == ':' ? 9 : 15;
            // The separators are gaps only, because the page shows its own separators there. Each
            // digit is drawn from the layout's picture of that one character.
            if (std::string("./:").find(c) == std::string::npos) {
                screen.DrawOffset(digits.GetImage(std::string(1, c).c_str()), x, slot.y + 6);
            }
            x += advance;
        }
        // The new-save mark sits 44 pixels to the left of the slot, and FRAME is drawn after it so
        // that it lies on top of everything else.
        Place(screen, "sys_if_save_new.png", slot.x - 44, slot.y);
        screen.Draw(layout.GetImage("FRAME"));
    });
}

// The pixels that differ between two screens outside a rectangle.
int32_t ChangedOutside(const cCanvas& a, const cCanvas& b, int32_t x, int32_t y, int32_t w, int32_t h)
{
    int32_t changed = 0;
    for (int32_t row = 0; row < 600; ++row) {
        for (int32_t column = 0; column < 800; ++column) {
            // Every one of the 480000 pixels is visited. Those inside the rectangle are skipped,
            // and a pixel counts once however many of its three bytes differ.
            const bool inside = row >= y && row < y + h && column >= x && column < x + w;
            const size_t at = (size_t(row) * 800 + size_t(column)) * 3;
            if (!inside && !std::equal(a.GetPixels() + at, a.GetPixels() + at + 3, b.GetPixels() + at)) {
                ++changed;
            }
        }
    }
    return changed;
}

// Buttons keep off the line each page's backdrop rules under its heading.
TEST(SampleScreens, ButtonsLeaveTheHeadingRuleUncovered)
{
    // The rule is a single row from x 30 to 769 at y 58.
    constexpr int32_t kRuleX = 30, kRuleY = 58, kRuleW = 740;
    TestPointer pointer;
    for (const char* file : {"sys_if_log.mng", "sys_if_save.mng", "sys_if_load.mng", "sys_room_cg.mng",
                             "sys_room_cg_main.mng", "sys_room_replay_1.mng", "sys_room_replay_2.mng",
                             "sys_room_view.mng", "sys_room_music.mng"}) {
        cMultiImage layout;
        ASSERT_TRUE(layout.Load(file)) << file;
        cCanvas page, buttons;
        // Both canvases start blank and both draw BASE, so the row differs only where DrawLayout's
        // spots cover it.
        Screen(page, nullptr);
        page.Draw(layout.GetImage("BASE"));
        Screen(buttons, nullptr);
        ASSERT_TRUE(DrawLayout(buttons, layout, nullptr, false));
        EXPECT_TRUE(Region(page, kRuleX, kRuleY, kRuleW, 1) == Region(buttons, kRuleX, kRuleY, kRuleW, 1))
            << file << ": a button covers the rule";
    }
}

// Every picture of the scene viewer, stood where the viewer stands it, stays within the frame the
// page draws for it (inside its two lines).
TEST(SampleScreens, ViewerFiguresStayInsideTheirFrame)
{
    // The frame's outer box is 100, 70, 300 by 520. Leaving out its 4-pixel lines gives the
    // allowed inside, 104, 74, 292 by 512; the lines count as outside, so a figure may not touch
    // them.
    constexpr int32_t kFrameX = 100, kFrameY = 70, kFrameW = 300, kFrameH = 520, kLines = 4;
    cMultiImage layout;
    ASSERT_TRUE(layout.Load("sys_room_view.mng"));
    const std::string list = Load("sys_room_view.txt");
    const std::vector<cViewLine> lines = ReadViewList(list.data(), list.size());
    ASSERT_FALSE(lines.empty());
    cCanvas page;
    Screen(page, nullptr);
    page.Draw(layout.GetImage("BASE"));
    for (const cViewLine& line : lines) {
        for (int32_t frame = 0; frame < line.frames; ++frame) {
            char name[300];
            // The frame number is written as one uppercase hex digit before "a", so frame 10 ends
            // in "Aa".
            std::snprintf(name, sizeof name, "img/%s%Xa", line.base.c_str(), unsigned(frame));
            std::string bytes = Load(name);
            cStream stream(bytes.data(), uint32_t(bytes.size()));
            cImage figure;
            ASSERT_TRUE(ReadImage(stream, figure)) << name;
            cCanvas shown;
            Screen(shown, nullptr);
            shown.Draw(layout.GetImage("BASE"));
            // 250 is the middle of the frame across (100 + 300/2) and 600 is the bottom of the
            // screen. The view room below uses the same call.
            shown.DrawAnchored(figure, 250, 600, 5);
            EXPECT_EQ(ChangedOutside(page, shown, kFrameX + kLines, kFrameY + kLines, kFrameW - 2 * kLines,
                                     kFrameH - 2 * kLines),
                      0)
                << name;
        }
    }
}

TEST(SampleScreens, BacklogMapMenusMeterAndRooms)
{
    ExpectFocusLook("img/bg_hill_day.png", "sys_if_log.mng", "UP", "screen_backlog.png", [](cCanvas& screen) {
        cMultiImage faces, layout;
        ASSERT_TRUE(faces.Load("sys_if_log_face.mng"));
        ASSERT_TRUE(layout.Load("sys_if_log.mng"));
        const char* keys[2] = {"MI", "NO"};
        for (int i = 0; i < 2; ++i) {
            const cRect& face = layout.GetRect(("FACE" + std::to_string(i)).c_str());
            screen.DrawOffset(faces.GetImage(keys[i]), face.x, face.y);
        }
        const cRect& bar = layout.GetRect("BAR");
        Place(screen, "sys_if_log_cur.png", bar.x, bar.y + 300);
    });
    // On the map, frame 2 of the three icon frames is drawn at spot P0 and the figure's first
    // frame at C0. Both are drawn after the layout, so the focus check on SIDE does not cover
    // them.
    ExpectFocusLook(nullptr, "map/屋内.mng", "SIDE", "screen_map.png", [](cCanvas& screen) {
        cMultiImage layout;
        ASSERT_TRUE(layout.Load("map/屋内.mng"));
        const cImageList icon = LoadList("map/icon/書斎.mng");
        ASSERT_EQ(icon.frames.size(), 3u);
        const cRect& place = layout.GetRect("P0");
        // DrawOffset takes a non-const image, and the loaded list is const, hence the cast.
        screen.DrawOffset(const_cast<cImage&>(icon.frames[2]), place.x, place.y);
        const cImageList figure = LoadList("map/char/ミロハ.mng");
        ASSERT_FALSE(figure.frames.empty());
        const cRect& character = layout.GetRect("C0");
        screen.DrawOffset(const_cast<cImage&>(figure.frames[0]), character.x, character.y);
    });
    ExpectFocusLook("img/bg_title.png", "menu/title.mng", "1START", "screen_title.png");
    ExpectFocusLook("img/bg_room.bmp", "menu/items.psd", "LAMP", "screen_items.png");
    ExpectFocusLook(nullptr, "sys_room_cg.mng", "2", "screen_cg_room.png");
    ExpectFocusLook(nullptr, "sys_room_music.mng", "PLAY", "screen_music_room.png");
    ExpectFocusLook(nullptr, "sys_room_view.mng", "MRMR", "screen_view_room.png", [](cCanvas& screen) {
        std::string bytes = Load("img/st_mi1a");
        cStream stream(bytes.data(), uint32_t(bytes.size()));
        cImage figure;
        ASSERT_TRUE(ReadImage(stream, figure));
        screen.DrawAnchored(figure, 250, 600, 5);
    });

    // The meter has no spots to focus, so it is only composed in order over the background and
    // written out. A missing layer is caught by its null pixels.
    cCanvas meter;
    Screen(meter, "img/bg_hill_day.png");
    cMultiImage layout;
    ASSERT_TRUE(layout.Load("sys_if_meter.mng"));
    for (const char* name : {"BASE", "BASE2", "R07", "G03", "TYPE1"}) {
        ASSERT_NE(layout.GetImage(name).GetPixels(), nullptr) << name;
        meter.Draw(layout.GetImage(name));
    }
    WritePng(meter, "screen_meter.png");
}

}  // namespace
