/*
 * Paints the sample's pictures entirely in code: girl figures, the hill scene at three times of
 * day, two interiors, and the title, logo, extras, event and end screens. Each girl has a palette,
 * and her figure is three layers (body, face, hair) drawn in that order onto one picture. Larger
 * scenes are built from smaller ones: Room and Kitchen each show a night Hill through a window,
 * and event pictures lay Figures over a Hill or the Room. All scatter comes from NextRandom with a
 * fixed seed, so each call paints the same picture. Within a function the order of calls is the
 * stacking order, since later shapes are laid over earlier ones.
 */
#include "sample/art.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace sample {

namespace {

// The four colours one girl's layers take; every layer function reads its colours from here rather
// than fixing them itself.
struct Palette {
    Colour hair;
    Colour dress;
    Colour ribbon;
    Colour eyes;
};

// Girl::Townsfolk and any value the switch does not name fall through to the palette after the
// switch.
Palette PaletteOf(Girl girl)
{
    switch (girl) {
    case Girl::Miroha: return {Colour::Rgb(0x3B2A5C), Colour::Rgb(0x6C8FD8), Colour::Rgb(0xF2D45C), Colour::Rgb(0x4A3A8C)};
    case Girl::Nowa: return {Colour::Rgb(0xE8E0D0), Colour::Rgb(0x5FA880), Colour::Rgb(0xE86A6A), Colour::Rgb(0x2E7D5B)};
    case Girl::Yosera: return {Colour::Rgb(0xC0503A), Colour::Rgb(0x8A4FA0), Colour::Rgb(0x60D0E0), Colour::Rgb(0xA03040)};
    case Girl::Townsfolk: break;
    }
    return {Colour::Rgb(0x5A4A3A), Colour::Rgb(0x8A8A70), Colour::Rgb(0xD0C090), Colour::Rgb(0x403020)};
}

const Colour kSkin = Colour::Rgb(0xFBE3D2);

// Linear congruential step: unsigned arithmetic wraps modulo 2^32, and the low 8 bits are dropped
// as the weakest part of such a sequence. From state 0, the state becomes 1013904223 and the call
// returns 1013904223 >> 8 = 3960563.
uint32_t NextRandom(uint32_t& state)
{
    state = state * 1664525u + 1013904223u;
    return state >> 8;
}

// Body: legs hidden by the dress, arms, neck; a dress widening to the hem.
Picture Body(const Palette& palette)
{
    // The layer is the full figure size, so all three layers line up when drawn at the same
    // offset.
    Picture body(kFigureW, kFigureH);
    const double cx = kFigureW / 2.0;
    // Dress: a trapezoid from the shoulders to the bottom, shaded from the left.
    for (int32_t y = 200; y < kFigureH; ++y) {
        // t runs from 0 on row 200 towards 1 at the bottom row, so the half width grows from 58 to
        // just under 128 pixels at the hem.
        const double t = double(y - 200) / (kFigureH - 200);
        const double half = 58 + t * 70;
        for (int32_t x = int32_t(cx - half); x <= int32_t(cx + half); ++x) {
            const double side = (x - (cx - half)) / (2 * half);
            // side goes from 0 at the left edge to 1 at the right, so the shade runs from +30 at
            // the left to −30 at the right, minus up to 30 more towards the hem.
            body.Over(x, y, palette.dress.Shade(int((0.5 - side) * 60) - int(t * 30)));
        }
    }
    FillEllipse(body, cx, 206, 62, 26, palette.dress.Shade(20));
    // Collar and ribbon.
    FillEllipse(body, cx, 196, 30, 12, Colour{250, 250, 250});
    FillEllipse(body, cx - 14, 206, 14, 9, palette.ribbon);
    FillEllipse(body, cx + 14, 206, 14, 9, palette.ribbon);
    FillEllipse(body, cx, 206, 6, 6, palette.ribbon.Shade(-40));
    // Neck and arms.
    body.Fill(int32_t(cx - 12), 160, 24, 36, kSkin.Shade(-15));
    // side is −1 and then +1, which mirrors each arm about the centre.
    for (int side = -1; side <= 1; side += 2) {
        for (int32_t y = 214; y < 370; ++y) {
            // Each row is a flat ellipse, and the stack of them forms a sleeve that drifts 0.18 px
            // outward per row: at row 369 it is 62 + 155 × 0.18 ≈ 90 px out, just above the hand
            // drawn at 92.
            const double x = cx + side * (62 + (y - 214) * 0.18);
            FillEllipse(body, x, y, 11, 1, palette.dress.Shade(-25));
        }
        FillEllipse(body, cx + side * 92, 376, 12, 12, kSkin);
    }
    return body;
}

// Face: the head and the features of the mood.
Picture Face(const Palette& palette, Mood mood)
{
    Picture face(kFigureW, kFigureH);
    const double cx = kFigureW / 2.0;
    FillEllipse(face, cx, 110, 58, 66, kSkin);
    const double eyeY = 118;
    for (int side = -1; side <= 1; side += 2) {
        const double ex = cx + side * 24;
        if (mood == Mood::Smile) {
            // Closed, smiling eyes: a thin arc.
            for (int i = -9; i <= 9; ++i) {
                // The arc is highest at the middle of the eye: at i = 0 the dot sits at 120 − 9 ×
                // 0.6 = 114.6, and at i = ±9 it sits at 120, which bends the closed eye upward.
                FillEllipse(face, ex + i, eyeY + 2 - std::sqrt(81.0 - i * i) * 0.6, 2.4, 2.4, palette.eyes.Shade(-80));
            }
        } else {
            // Surprised eyes are 2 px taller; the pupil is always 4 px shorter than the iris and 2
            // px lower.
            const double ry = mood == Mood::Surprised ? 13 : 11;
            FillEllipse(face, ex, eyeY, 8, ry, palette.eyes);
            FillEllipse(face, ex, eyeY + 2, 5, ry - 4, palette.eyes.Shade(-70));
            FillEllipse(face, ex - 2, eyeY - 4, 2.5, 2.5, Colour{255, 255, 255});
        }
        // The cheek mark takes 120 as its fourth component, which FillEllipse scales as alpha, so
        // it is laid over the skin translucently.
        FillEllipse(face, cx + side * 34, 138, 9, 4, Colour{250, 150, 150, 120});
    }
    switch (mood) {
    case Mood::Calm: face.Fill(int32_t(cx - 7), 150, 14, 2, Colour::Rgb(0xB06060)); break;
    case Mood::Smile: FillEllipse(face, cx, 150, 10, 5, Colour::Rgb(0xC05050)); break;
    case Mood::Surprised: FillEllipse(face, cx, 154, 6, 8, Colour::Rgb(0x903838)); break;
    }
    return face;
}

// Hair: the crown over the head and the locks down the sides.
Picture Hair(const Palette& palette, Girl girl)
{
    Picture hair(kFigureW, kFigureH);
    const double cx = kFigureW / 2.0;
    const Colour base = palette.hair;
    // Locks behind the shoulders go on the body layer's level; these frame the face.
    const double length = girl == Girl::Yosera ? 120 : girl == Girl::Nowa ? 60 : 170;
    for (int side = -1; side <= 1; side += 2) {
        // Locks are stacked at 2 px steps from y 90 to below 110 + length. Each ellipse is pushed
        // out 0.08 px per row, and the locks are drawn before the crown so the crown covers their
        // tops.
        for (double y = 90; y < 110 + length; y += 2) {
            FillEllipse(hair, cx + side * (56 + (y - 90) * 0.08), y, 14, 3, base.Shade(-20));
        }
    }
    // The crown, with a fringe cut in scallops and a light sheen.
    FillEllipse(hair, cx, 78, 66, 48, base);
    // Seven bumps 17 px apart, from cx − 51 to cx + 51, make the scalloped edge of the fringe
    // below the crown.
    for (int i = -3; i <= 3; ++i) {
        FillEllipse(hair, cx + i * 17, 90, 12, 16, base);
    }
    FillEllipse(hair, cx - 18, 58, 22, 6, base.Shade(70));
    if (girl == Girl::Yosera) {
        FillEllipse(hair, cx + 52, 52, 12, 12, palette.ribbon);  // a hair ornament
    }
    if (girl == Girl::Miroha) {
        for (int side = -1; side <= 1; side += 2) {
            FillEllipse(hair, cx + side * 48, 44, 10, 16, palette.ribbon);  // star clips
        }
    }
    return hair;
}

}  // namespace

// Draws an antialiased ellipse over the picture. A bad radius draws nothing, and every pixel of
// the bounding box plus a 1 px margin gets partial cover based on its distance from the edge.
void FillEllipse(Picture& picture, double cx, double cy, double rx, double ry, Colour colour)
{
    if (rx <= 0 || ry <= 0) {
        return;
    }
    const int32_t x0 = int32_t(std::floor(cx - rx - 1)), x1 = int32_t(std::ceil(cx + rx + 1));
    const int32_t y0 = int32_t(std::floor(cy - ry - 1)), y1 = int32_t(std::ceil(cy + ry + 1));
    for (int32_t y = y0; y <= y1; ++y) {
        for (int32_t x = x0; x <= x1; ++x) {
            // Sampling at pixel centres (x + 0.5) keeps an ellipse centred on a whole coordinate
            // symmetric.
            const double dx = (x + 0.5 - cx) / rx;
            const double dy = (y + 0.5 - cy) / ry;
            // Distance outside the edge in pixels, roughly.
            const double outside = (std::sqrt(dx * dx + dy * dy) - 1) * std::min(rx, ry);
            // A pixel centre lying on the edge gets cover 0.5, one 0.5 px inside gets full cover,
            // and one 0.5 px outside gets none. The alpha is multiplied by this cover and
            // truncated.
            const double cover = std::clamp(0.5 - outside, 0.0, 1.0);
            if (cover > 0) {
                picture.Over(x, y, Colour{colour.r, colour.g, colour.b, uint8_t(colour.a * cover)});
            }
        }
    }
}

// Scatters count stars over the full width and the rows above maxY. The same seed always gives the
// same sky.
void Stars(Picture& picture, int count, uint32_t seed, int32_t maxY)
{
    uint32_t state = seed;
    for (int i = 0; i < count; ++i) {
        // The max(…, 1) keeps the modulus from being zero when the picture is empty or maxY is 0.
        const double x = NextRandom(state) % uint32_t(std::max(picture.Width(), 1));
        const double y = NextRandom(state) % uint32_t(std::max(maxY, 1));
        // Four numbers are drawn per star whatever its kind, so the positions of later stars do
        // not depend on earlier kinds. About one star in ten is a bright one with a glow; the rest
        // are small dots whose brightness and alpha are both between 150 and 254.
        const uint32_t kind = NextRandom(state) % 10;
        const uint8_t light = uint8_t(150 + NextRandom(state) % 105);
        if (kind == 0) {
            FillEllipse(picture, x, y, 3, 3, Colour{255, 250, 220, 60});
            FillEllipse(picture, x, y, 1.4, 1.4, Colour{255, 255, 240, 255});
        } else {
            FillEllipse(picture, x, y, 0.8, 0.8, Colour{light, light, 255, light});
        }
    }
}

Picture Figure(Girl girl, Mood mood)
{
    Picture figure(kFigureW, kFigureH);
    // Layers are drawn in vector order, so the hair, being last, covers the top of the face.
    for (const fixtures::PictureLayer& layer : FigureLayers(girl, mood)) {
        figure.Draw(layer.picture, layer.x, layer.y);
    }
    return figure;
}

// Gives the figure as separate named layers of equal size, so the layers can be used one by one as
// well as combined by Figure.
std::vector<fixtures::PictureLayer> FigureLayers(Girl girl, Mood mood)
{
    const Palette palette = PaletteOf(girl);
    std::vector<fixtures::PictureLayer> layers(3);
    layers[0].name = "body";
    layers[0].picture = Body(palette);
    layers[1].name = "face";
    layers[1].picture = Face(palette, mood);
    layers[2].name = "hair";
    layers[2].picture = Hair(palette, girl);
    return layers;
}

// Paints a sky gradient down to 62% of the height, then the sky features for the time of day, then
// two ground bands, then the observatory on the peak of the near hill, whose position is set by
// places.observatory.
Picture Hill(Time time, int32_t width, int32_t height, double stars, HillPlaces places)
{
    Picture picture(width, height);
    Colour top, horizon, ground, groundFar;
    switch (time) {
    case Time::Day:
        top = Colour::Rgb(0x4E86D8), horizon = Colour::Rgb(0xCDE6F7);
        ground = Colour::Rgb(0x4F8A3C), groundFar = Colour::Rgb(0x7DB35A);
        break;
    case Time::Evening:
        top = Colour::Rgb(0x4A3A78), horizon = Colour::Rgb(0xF4A05A);
        ground = Colour::Rgb(0x3A4A2A), groundFar = Colour::Rgb(0x6A6A3A);
        break;
    case Time::Night:
        top = Colour::Rgb(0x060A1E), horizon = Colour::Rgb(0x24346A);
        ground = Colour::Rgb(0x0E1A14), groundFar = Colour::Rgb(0x1C2E24);
        break;
    }
    // Integer percentage: a height of 200 puts the horizon at row 124.
    const int32_t horizonY = height * 62 / 100;
    picture.Gradient(0, 0, width, horizonY, top, horizon);
    if (time == Time::Night) {
        const double starSky = std::clamp(places.starSky, 0.0, 1.0);
        // The star count is width/3 (integer division), scaled by stars and starSky, both clamped
        // to 0…1. Stars are kept to the top starSky fraction of the sky: a width of 800 with both
        // at 1 gives 266 stars above the horizon. Seed 7 makes every night sky identical.
        Stars(picture, int(width / 3 * std::clamp(stars, 0.0, 1.0) * starSky), 7, int32_t(horizonY * starSky));
        FillEllipse(picture, width * 0.8, height * 0.16, 34, 34, Colour{255, 250, 220, 70});
        FillEllipse(picture, width * 0.8, height * 0.16, 26, 26, Colour::Rgb(0xFFF6D8));
    } else if (time == Time::Day) {
        for (int i = 0; i < 5; ++i) {
            // Five clouds spaced a fifth of the width apart, alternating between two heights 50 px
            // apart, each with a smaller puff laid over it up and to the right.
            const double x = 90 + i * width / 5.0, y = 70 + (i % 2) * 50;
            FillEllipse(picture, x, y, 70, 18, Colour{255, 255, 255, 150});
            FillEllipse(picture, x + 30, y - 10, 40, 16, Colour{255, 255, 255, 170});
        }
    } else {
        FillEllipse(picture, width * 0.25, horizonY - 10, 50, 50, Colour{255, 210, 140, 200});
    }
    // Far hills, then the near hill the observatory stands on.
    for (int32_t x = 0; x < width; ++x) {
        // The far ridge is two sines added around 30 px above the horizon, varying by up to 28 px.
        // Each column is filled from the ridge to the bottom, and the near hill painted next
        // covers it.
        const double far = horizonY - 30 + 18 * std::sin(x / 90.0) + 10 * std::sin(x / 37.0);
        picture.Gradient(x, int32_t(far), 1, height - int32_t(far), groundFar, ground);
        // The near hill is a Gaussian bump 90 px high around x = width × places.observatory, with
        // a 220 px width scale, over a base line at 72% of the height.
        const double nearY = height * 0.72 - 90 * std::exp(-std::pow((x - width * places.observatory) / 220.0, 2));
        picture.Gradient(x, int32_t(nearY), 1, height - int32_t(nearY), ground.Shade(10), ground.Shade(-40));
    }
    // The observatory: a tower with a dome, its window lit at night.
    const double ox = width * places.observatory;
    // The top of the bump, which is where the tower stands.
    const double oy = height * 0.72 - 90;
    const Colour wall = time == Time::Night ? Colour::Rgb(0x3A4058) : Colour::Rgb(0xD8D2C4);
    // The dome first; the tower then covers its lower half.
    FillEllipse(picture, ox, oy - 110, 46, 42, wall.Shade(time == Time::Night ? 20 : -15));
    // The 6 px post spans oy − 152 to oy − 110, rising from the dome's centre.
    picture.Fill(int32_t(ox - 3), int32_t(oy - 152), 6, 42, wall.Shade(-50));
    // The tower reaches down to oy + 2, 2 px into the hill, so no sky shows under it.
    picture.Fill(int32_t(ox - 40), int32_t(oy - 110), 80, 112, wall);
    picture.Fill(int32_t(ox + 28), int32_t(oy - 110), 12, 112, wall.Shade(-30));
    const Colour window = time == Time::Night ? Colour::Rgb(0xFFD878) : Colour::Rgb(0x5A6A8A);
    picture.Fill(int32_t(ox - 12), int32_t(oy - 80), 24, 30, window);
    // A 2 px bar splits the window in two; the door beneath ends at the tower's base.
    picture.Fill(int32_t(ox - 1), int32_t(oy - 80), 2, 30, wall.Shade(-40));
    picture.Fill(int32_t(ox - 14), int32_t(oy - 30), 28, 32, wall.Shade(-60));
    return picture;
}

Picture Room()
{
    // The wall gradient covers rows 0 to 420 and the floor gradient covers 180 rows after that.
    Picture room(kScreenW, kScreenH, Colour::Rgb(0x3A2A22));
    room.Gradient(0, 0, kScreenW, 420, Colour::Rgb(0x5A4232), Colour::Rgb(0x3A2A20));
    room.Gradient(0, 420, kScreenW, 180, Colour::Rgb(0x6A4A2E), Colour::Rgb(0x3A2616));
    // Shelves with books of many colours.
    const Colour bookColours[] = {Colour::Rgb(0x8C3A3A), Colour::Rgb(0x3A5A8C), Colour::Rgb(0x4A7A4A),
                                  Colour::Rgb(0xB08A3A), Colour::Rgb(0x6A4A8A)};
    // Seed 3 places and colours the books the same way on every call.
    uint32_t state = 3;
    for (int shelf = 0; shelf < 4; ++shelf) {
        const int32_t y = 60 + shelf * 90;
        room.Fill(40, y + 70, 300, 10, Colour::Rgb(0x2A1A10));
        // Books are 10–23 px wide and 40–67 px tall, with their bottoms on the shelf board at y +
        // 70. Each is drawn 2 px narrower than its step, leaving gaps between spines.
        for (int32_t x = 46; x < 330;) {
            const int32_t w = 10 + int32_t(NextRandom(state) % 14);
            const int32_t h = 40 + int32_t(NextRandom(state) % 28);
            const Colour c = bookColours[NextRandom(state) % 5];
            room.Gradient(x, y + 70 - h, w - 2, h, c.Shade(30), c.Shade(-30), fixtures::Direction::Right);
            x += w;
        }
    }
    // A round window with the night outside, and a lamp with its glow.
    FillEllipse(room, 590, 170, 110, 110, Colour::Rgb(0x2A1A10));
    Picture night = Hill(Time::Night, 200, 200);
    Picture window(200, 200);
    // Only pixels within 98 px of the centre are copied, giving a round view of the night. Drawn
    // at (490, 70), its centre lands at (590, 170), inside the frame ellipse of radius 110, which
    // leaves a 12 px ring of frame.
    for (int32_t y = 0; y < 200; ++y) {
        for (int32_t x = 0; x < 200; ++x) {
            const double d = std::hypot(x - 99.5, y - 99.5);
            if (d < 98) {
                window.Set(x, y, night.At(x, y));
            }
        }
    }
    room.Draw(window, 490, 70);
    // The two translucent glow ellipses go down before the stand and shade, so the lamp itself
    // stays solid.
    FillEllipse(room, 650, 470, 160, 120, Colour{255, 200, 120, 40});
    FillEllipse(room, 650, 470, 80, 60, Colour{255, 220, 150, 60});
    room.Fill(640, 480, 20, 60, Colour::Rgb(0x806040));
    FillEllipse(room, 650, 470, 22, 26, Colour::Rgb(0xFFE0A0));
    room.Fill(560, 540, 180, 14, Colour::Rgb(0x4A3020));
    return room;
}

Picture Kitchen()
{
    Picture kitchen(kScreenW, kScreenH);
    kitchen.Gradient(0, 0, kScreenW, 380, Colour::Rgb(0x6A5440), Colour::Rgb(0x4A3A2C));
    // Floor boards.
    kitchen.Gradient(0, 380, kScreenW, kScreenH - 380, Colour::Rgb(0x654630), Colour::Rgb(0x3A2818));
    // A 2 px seam every 34 px from row 380 marks the boards.
    for (int32_t y = 380; y < kScreenH; y += 34) {
        kitchen.Fill(0, y, kScreenW, 2, Colour::Rgb(0x2E1E12));
    }
    // A window onto the night sky and the moon, with its frame and cross bars.
    const Picture night = Hill(Time::Night);
    // The frame is 228 × 188; the sky copied into it is 212 × 172 at (544, 74), which leaves 8 px
    // of frame on every side.
    kitchen.Fill(536, 66, 228, 188, Colour::Rgb(0x2A1C12));
    for (int32_t y = 0; y < 172; ++y) {
        for (int32_t x = 0; x < 212; ++x) {
            // Copies a part of the night hill that starts at (560, 40) rather than scaling the
            // whole of it.
            kitchen.Set(544 + x, 74 + y, night.At(560 + x, 40 + y));
        }
    }
    // Fill returns the picture, so the two bars chain. They cross at about the centre of the
    // glass, the vertical bar at 648–652 and the horizontal one at 158–162.
    kitchen.Fill(648, 74, 4, 172, Colour::Rgb(0x2A1C12)).Fill(544, 158, 212, 4, Colour::Rgb(0x2A1C12));
    // A shelf of jars, and the counter under the window with its cupboard doors.
    kitchen.Fill(30, 120, 300, 10, Colour::Rgb(0x2E2016));
    const Colour jars[] = {Colour::Rgb(0xC8A050), Colour::Rgb(0x80A070), Colour::Rgb(0xB06050), Colour::Rgb(0x7080B0)};
    for (int i = 0; i < 6; ++i) {
        const double x = 60 + i * 46;
        // Six jars 46 px apart take four colours in turn, each at alpha 220, with a lid drawn
        // above each.
        FillEllipse(kitchen, x, 96, 16, 24, Colour{jars[i % 4].r, jars[i % 4].g, jars[i % 4].b, 220});
        kitchen.Fill(int32_t(x - 10), 68, 20, 8, Colour::Rgb(0x5A4030));
    }
    kitchen.Fill(540, 280, 250, 16, Colour::Rgb(0x8A7058)).Fill(550, 296, 230, 130, Colour::Rgb(0x5A4232));
    for (int i = 0; i < 2; ++i) {
        // Two door frames 108 px apart, each 96 px wide with a 3 px border, sit on the cupboard
        // below the counter.
        kitchen.Frame(564 + i * 108, 308, 96, 106, 3, Colour::Rgb(0x3A2A1E));
    }
    // The table with the cup of tea nobody drank, and the pot beside it, above where the message
    // window lies.
    kitchen.Fill(60, 340, 14, 100, Colour::Rgb(0x4A3020)).Fill(266, 340, 14, 100, Colour::Rgb(0x4A3020));
    FillEllipse(kitchen, 170, 330, 130, 28, Colour::Rgb(0x7A5434));
    FillEllipse(kitchen, 130, 324, 30, 8, Colour::Rgb(0xE8E4DC));
    kitchen.Gradient(116, 298, 28, 26, Colour::Rgb(0xF4F0E8), Colour::Rgb(0xC8C0B4));
    FillEllipse(kitchen, 130, 299, 14, 4, Colour::Rgb(0x9A5A2A));
    FillEllipse(kitchen, 220, 306, 28, 24, Colour::Rgb(0x6A8AA8));
    FillEllipse(kitchen, 220, 280, 8, 5, Colour::Rgb(0x4A6A88));
    return kitchen;
}

// The shared caption style: the face named here, the given height and colour, and a shadow in a
// fixed colour.
fixtures::TextStyle TitleText(int32_t height, Colour colour)
{
    fixtures::TextStyle style;
    style.face = "ＭＳ 明朝";
    style.height = height;
    style.colour = colour;
    style.shadow = true;
    style.shadowColour = Colour{20, 20, 50};
    return style;
}

Picture TitleCaption(std::string_view name)
{
    // A band of light behind the name, laid over the sky.
    Picture caption(kScreenW, kScreenH);
    // Two gradients 60 rows each take the alpha from 0 up to 50 at row 150 and back to 0, giving a
    // soft band centred on the name's box at rows 110–190.
    caption.Gradient(0, 90, kScreenW, 60, Colour{255, 240, 200, 0}, Colour{255, 240, 200, 50});
    caption.Gradient(0, 150, kScreenW, 60, Colour{255, 240, 200, 50}, Colour{255, 240, 200, 0});
    fixtures::DrawTextCentred(caption, name, 0, 110, kScreenW, 80, TitleText(64));
    // The subtitle goes directly under the name's box, in the 24 rows from 190.
    fixtures::DrawTextCentred(caption, "Hoshimi no Oka", 0, 190, kScreenW, 24, TitleText(20, {200, 210, 255}));
    return caption;
}

// The night hill with the caption laid over it; the caption picture is the full screen size, so it
// is drawn at the origin.
Picture Title(std::string_view name)
{
    Picture title = Hill(Time::Night);
    title.Draw(TitleCaption(name), 0, 0);
    return title;
}

Picture Logo(std::string_view maker)
{
    Picture logo(kScreenW, kScreenH);
    logo.Gradient(Colour::Rgb(0x101018), Colour::Rgb(0x202038));
    // Text in rows 270–310, with a 1 px rule under it at row 320.
    fixtures::DrawTextCentred(logo, maker, 0, 270, kScreenW, 40, TitleText(32, {230, 230, 255}));
    logo.Fill(250, 320, 300, 1, Colour{200, 200, 255, 160});
    return logo;
}

Picture ExtrasBackdrop()
{
    Picture backdrop = Hill(Time::Evening);
    // A translucent overlay at alpha 110 dims the evening hill so the heading stands out.
    backdrop.Over(0, 0, kScreenW, kScreenH, Colour{10, 10, 40, 110});
    fixtures::DrawTextCentred(backdrop, "おまけ", 0, 40, kScreenW, 60, TitleText(48));
    return backdrop;
}

Picture EventPicture(std::string_view name)
{
    const std::string n(name);
    // Takes the scene by value and returns it with the figure drawn so its bottom 60 rows fall
    // below the screen, which crops the figure at the legs.
    auto withGirl = [](Picture scene, Girl girl, Mood mood, int32_t x) {
        scene.Draw(Figure(girl, mood), x, kScreenH - kFigureH + 60);
        return scene;
    };
    // Each known name gives one picture; an unknown name throws invalid_argument naming it.
    if (n == "ev_mi01") {
        // A star chart: lines joining stars on deep blue paper.
        Picture chart(kScreenW, kScreenH);
        chart.Gradient(Colour::Rgb(0x1A2450), Colour::Rgb(0x0A1030));
        // Seed 11 makes the chart's stars independent of the hill's sky.
        Stars(chart, 300, 11, kScreenH);
        const double pts[][2] = {{150, 400}, {260, 300}, {380, 330}, {470, 220}, {600, 260}, {690, 150}};
        // Joins the six points with five segments, each drawn as 101 small dots at t = 0, 0.01, …,
        // 1.
        for (int i = 0; i + 1 < 6; ++i) {
            for (int s = 0; s <= 100; ++s) {
                const double t = s / 100.0;
                FillEllipse(chart, pts[i][0] + (pts[i + 1][0] - pts[i][0]) * t,
                            pts[i][1] + (pts[i + 1][1] - pts[i][1]) * t, 1, 1, Colour{180, 200, 255, 180});
            }
        }
        for (const auto& p : pts) {
            FillEllipse(chart, p[0], p[1], 7, 7, Colour{255, 240, 180, 90});
            FillEllipse(chart, p[0], p[1], 3, 3, Colour{255, 255, 230});
        }
        chart.Frame(12, 12, kScreenW - 24, kScreenH - 24, 2, Colour{200, 180, 120, 200});
        return chart;
    }
    if (n == "ev_mi02") {
        return withGirl(Room(), Girl::Miroha, Mood::Smile, 250);
    }
    if (n == "ev_no01") {
        return withGirl(Hill(Time::Night), Girl::Nowa, Mood::Calm, 80);
    }
    if (n == "ev_no02") {
        return withGirl(Hill(Time::Night), Girl::Nowa, Mood::Smile, 420);
    }
    if (n == "ev_yo01" || n == "ev_yo02" || n == "ev_yo03") {
        Picture scene = Hill(Time::Night);
        // A shooting star across the sky.
        for (int s = 0; s < 160; ++s) {
            const double t = s / 160.0;
            FillEllipse(scene, 120 + t * 420, 60 + t * 130, 1 + t * 2.5, 1 + t * 2.5,
                        Colour{255, 250, 220, uint8_t(40 + t * 215)});
        }
        // The three names differ only in mood and place: yo01 is surprised, yo02 smiles, yo03 is
        // calm and stands to the left at x 60.
        const Mood mood = n == "ev_yo01" ? Mood::Surprised : n == "ev_yo02" ? Mood::Smile : Mood::Calm;
        return withGirl(scene, Girl::Yosera, mood, n == "ev_yo03" ? 60 : 250);
    }
    if (n == "ev_etc01") {
        Picture dawn = Hill(Time::Evening);
        dawn.Over(0, 0, kScreenW, kScreenH, Colour{255, 200, 230, 50});
        // The three figures stand 210 px apart and 30 px lower than in withGirl.
        dawn.Draw(Figure(Girl::Miroha, Mood::Smile), 40, kScreenH - kFigureH + 90);
        dawn.Draw(Figure(Girl::Yosera, Mood::Smile), 250, kScreenH - kFigureH + 90);
        dawn.Draw(Figure(Girl::Nowa, Mood::Smile), 460, kScreenH - kFigureH + 90);
        return dawn;
    }
    if (n == "ev_bg1") {
        return Hill(Time::Day);
    }
    if (n == "ev_bg2") {
        return Hill(Time::Evening);
    }
    if (n == "ev_bg3") {
        return Room();
    }
    throw std::invalid_argument("no event picture " + n);
}

Picture EndBackdrop()
{
    // The evening hill under a light translucent wash at alpha 60; EndPicture writes its text over
    // the same picture.
    Picture end = Hill(Time::Evening);
    end.Over(0, 0, kScreenW, kScreenH, Colour{255, 230, 240, 60});
    return end;
}

Picture EndPicture()
{
    // High in the sky, where it is darkest, clear of the observatory and of the message window.
    Picture end = EndBackdrop();
    // The text box covers rows 24–104.
    fixtures::DrawTextCentred(end, "おわり", 0, 24, kScreenW, 80, TitleText(56));
    return end;
}

}  // namespace sample
