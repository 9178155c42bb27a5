#pragma once
// What the view kernel and status box tests share: a clock that advances with every presented
// frame, the pictures, layouts, rule, animation and movies of one game folder, and reading
// pixels of images.
#include "foundation/test_game.h"
#include "graphics/image.h"
#include "platform/media/clock.h"
#include "tools/game_folder.h"
#include "tools/gamebuilder/game_builder.h"
#include "tools/gamebuilder/standard_interface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

// A hand-driven clock installed for its lifetime: every sleep, and so every presentation, moves
// it on by at least one frame; afterSleep sees each new time.
class FrameClock final : public platform::ClockHook {
public:
    explicit FrameClock(uint32_t frameMs) : frameMs(frameMs) { platform::SetClockHook(this); }
    ~FrameClock() { platform::SetClockHook(nullptr); }
    FrameClock(const FrameClock&) = delete;
    FrameClock& operator=(const FrameClock&) = delete;

    uint32_t Now() override { return now; }
    void Sleep(uint32_t ms) override
    {
        now += std::max(ms, frameMs);
        ++sleeps;
        if (afterSleep) {
            afterSleep(now);
        }
    }

    uint32_t now = 1000;
    uint32_t frameMs;
    int sleeps = 0;
    std::function<void(uint32_t)> afterSleep;
};

struct Bgr {
    uint8_t b = 0;
    uint8_t g = 0;
    uint8_t r = 0;
    bool operator==(const Bgr&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Bgr& c)
{
    return out << "(b " << int{c.b} << ", g " << int{c.g} << ", r " << int{c.r} << ")";
}

// A pixel of a 3-channel image.
inline Bgr PixelOf(const cImage& image, int32_t x, int32_t y)
{
    const uint8_t* p = image.GetPixelAt(x, y);
    return {p[0], p[1], p[2]};
}

// Same size and bytes; a difference is named by its first pixel.
inline void ExpectSameImage(const cImage& got, const cImage& expected, const std::string& what)
{
    ASSERT_EQ(got.GetChannels(), 3) << what;
    ASSERT_EQ(expected.GetChannels(), 3) << what;
    ASSERT_EQ(got.GetWidth(), expected.GetWidth()) << what;
    ASSERT_EQ(got.GetHeight(), expected.GetHeight()) << what;
    if (std::memcmp(got.GetPixels(), expected.GetPixels(), size_t(got.GetByteSize())) == 0) {
        return;
    }
    for (int32_t y = 0; y < got.GetHeight(); ++y) {
        for (int32_t x = 0; x < got.GetWidth(); ++x) {
            ASSERT_EQ(PixelOf(got, x, y), PixelOf(expected, x, y)) << what << " at (" << x << ", " << y << ")";
        }
    }
}

// Every picture of the coordinate scene tells where it came from: blue = x mod 256, green =
// y mod 256, red = (x / 256) + 16 * (y / 256).
inline fixtures::Picture CoordinatePicture(int32_t w, int32_t h)
{
    fixtures::Picture picture(w, h);
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            picture.Set(x, y, fixtures::Colour{uint8_t(x / 256 + 16 * (y / 256)), uint8_t(y), uint8_t(x)});
        }
    }
    return picture;
}

inline void DecodeCoordinate(const Bgr& c, int32_t& x, int32_t& y)
{
    x = (c.r % 16) * 256 + c.b;
    y = (c.r / 16) * 256 + c.g;
}

// Opaque colours of the test pictures, red first.
inline const fixtures::Colour kWhite{255, 255, 255};
inline const fixtures::Colour kBlack{0, 0, 0};
inline const fixtures::Colour kBlue{0, 0, 255};
inline const fixtures::Colour kRed{255, 0, 0};

// The game folder of the view tests; its names reach the engine through a path map of every
// name into its data folder. The small files are written at once; the full-screen pictures and
// the movies only when a test asks for them, since they take a while.
class ViewGame {
public:
    static ViewGame& Get()
    {
        static ViewGame game;
        return game;
    }

    // Loads this game's configuration (other tests of the process load their own).
    void UseConfig() const
    {
        // A backslash in the replacement would start an escape.
        std::string relative = folder.relative;
        std::replace(relative.begin(), relative.end(), '\\', '/');
        TestGame::Get().LoadConfig("[PathMap]\n* = " + relative + "/data/\\1\n");
    }

    // Writes one of the 800 x 600 pictures: "img/white.bmp", "img/black.bmp", "img/coords.bmp"
    // (see CoordinatePicture), "img/columns.bmp" and "img/rows.bmp" (one-pixel white stripes on
    // the even columns or rows, over black), the rule "rule.bmp" (black on the left to white on
    // the right), a background "img/sky.png"; or one of the figures with alpha "img/girl.png"
    // and "img/boy.png" (240 x 480).
    void Need(const std::string& name)
    {
        if (!written.insert(name).second) {
            return;
        }
        using fixtures::Picture;
        Picture picture(800, 600, kBlack);
        if (name == "img/white.bmp") {
            picture.Fill(kWhite);
        } else if (name == "img/coords.bmp") {
            picture = CoordinatePicture(800, 600);
        } else if (name == "img/columns.bmp" || name == "img/rows.bmp") {
            const bool columns = name == "img/columns.bmp";
            for (int32_t i = 0; i < (columns ? 800 : 600); i += 2) {
                picture.Fill(columns ? i : 0, columns ? 0 : i, columns ? 1 : 800, columns ? 600 : 1, kWhite);
            }
        } else if (name == "rule.bmp") {
            picture.Gradient(kBlack, kWhite, fixtures::Direction::Right);
        } else if (name == "img/sky.png") {
            picture.Gradient(fixtures::Colour::Rgb(0x4670AA), fixtures::Colour::Rgb(0xE6BE96));
            picture.Gradient(0, 430, 800, 170, fixtures::Colour::Rgb(0x3C5A3C), fixtures::Colour::Rgb(0x1E321E));
        } else if (name == "img/girl.png" || name == "img/boy.png") {
            // A figure on a transparent 240 x 480 picture: a round head over a rounded body.
            const bool girl = name == "img/girl.png";
            const fixtures::Colour top = fixtures::Colour::Rgb(girl ? 0xF0A0C8 : 0x80C0F0);
            const fixtures::Colour bottom = fixtures::Colour::Rgb(girl ? 0xA04070 : 0x305090);
            picture = Picture(240, 480);
            picture.Draw(fixtures::Panel(200, 300, top, bottom, kWhite, 40), 20, 180);
            picture.Draw(fixtures::Panel(140, 140, fixtures::Colour::Rgb(0xF8E0C8), fixtures::Colour::Rgb(0xE0B090),
                                         kWhite, 70),
                         50, 30);
        } else {
            ASSERT_EQ(name, "img/black.bmp") << "no such test picture";
        }
        gamebuilder::Game game;
        game.Image(name, picture);
        std::string error;
        EXPECT_TRUE(game.Write(folder.utf8, error)) << error;
    }

    // A movie as the script names it: relative to the data folder beside the program.
    std::string Movie(const std::string& name) const { return folder.relative + "\\data\\" + name; }

    // Writes the movies "short.ogv" (10 green frames, 0.4 s) and "long.ogv" (250, 10 s) on the
    // first call; false, with error set, when they cannot be made here.
    bool WriteMovies(std::string& error)
    {
        if (!moviesTried) {
            moviesTried = true;
            gamebuilder::Game movies;
            platform::TestMovie movie{.frames = kShortFrames, .colour = 0x00FF00, .withSound = false};
            movies.Movie("short.ogv", movie);
            movie.frames = kLongFrames;
            movies.Movie("long.ogv", movie);
            moviesWritten = movies.Write(folder.utf8, movieError);
        }
        error = movieError;
        return moviesWritten;
    }

    static constexpr int32_t kShortFrames = 10;
    static constexpr int32_t kLongFrames = 250;

private:
    // The characters "img/chara.png" (200 x 400, blue) and "img/chara2.png" (red), the animation
    // "img/anim.mng" (a red and a blue 40 x 40 frame at (100, 100), 10 a second) and the status
    // meter's two layouts.
    ViewGame() : folder("view")
    {
        using fixtures::Picture;
        gamebuilder::Game game;
        game.Image("img/chara.png", Picture(200, 400, kBlue));
        game.Image("img/chara2.png", Picture(200, 400, kRed));
        gamebuilder::Animation animation;
        animation.fps = 10;
        animation.Add(Picture(40, 40, kRed), 100, 100).Add(Picture(40, 40, kBlue), 100, 100);
        game.Image("img/anim.mng", animation);
        game.Image("sys_if_meter.mng", gamebuilder::MeterLayout(0));
        game.Image("sys_if_meter2.mng", gamebuilder::MeterLayout(1));
        std::string error;
        EXPECT_TRUE(game.Write(folder.utf8, error)) << error;
    }

    Folder folder;
    std::set<std::string> written;
    bool moviesTried = false;
    bool moviesWritten = false;
    std::string movieError;
};
