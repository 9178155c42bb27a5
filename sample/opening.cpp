#include "sample/opening.h"

#include "sample/art.h"
#include "sample/sounds.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace sample {

namespace {

// At 25 pictures a second: the stars come out over the first two seconds, a few at a time (each
// picture of the sky is drawn whole, so fewer steps make the game quicker to build), the shooting
// star falls in between, the title fades in from 1.8 s on and stands for the last half second.
constexpr int32_t kPictures = 80;
constexpr int32_t kStarSteps = 12;
constexpr int32_t kPicturesPerStep = 4;
constexpr double kStarFrom = 24, kStarTo = 40;
constexpr double kTitleFrom = 45, kTitleTo = 68;

double Progress(double picture, double from, double to)
{
    return std::clamp((picture - from) / (to - from), 0.0, 1.0);
}

// The shooting star at progress p (0 to 1): its head runs down its path and off the end of it,
// the tail fading behind.
void ShootingStar(Picture& sky, double p)
{
    constexpr double kTail = 0.35;
    const double head = p * (1 + kTail);
    for (int s = 0; s <= 60; ++s) {
        const double t = head - kTail + kTail * s / 60;
        if (t < 0 || t > 1) {
            continue;
        }
        const double bright = double(s) / 60;
        FillEllipse(sky, 140 + t * 380, 50 + t * 120, 0.8 + bright * 2.2, 0.8 + bright * 2.2,
                    Colour{255, 250, 220, uint8_t(20 + bright * 235)});
    }
}

// The caption laid over the picture with its own alpha scaled by opacity (0 to 1).
void Fade(Picture& picture, const Picture& caption, double opacity)
{
    Picture faded = caption;
    std::vector<uint8_t>& bytes = faded.Bytes();
    for (size_t i = 3; i < bytes.size(); i += 4) {
        bytes[i] = uint8_t(bytes[i] * opacity);
    }
    picture.Draw(faded, 0, 0);
}

}  // namespace

platform::TestMovie OpeningMovie()
{
    platform::TestMovie movie;
    movie.frames = kPictures;
    movie.width = kScreenW;
    movie.height = kScreenH;
    movie.withSound = true;
    const gamebuilder::Pcm sound = Opening(kPictures / 25.0);
    movie.sound = sound.samples;
    movie.soundRate = int32_t(sound.rate);
    movie.soundChannels = int32_t(sound.channels);
    // The pictures are drawn in order, so the sky of the last step serves until the next; the
    // copies of the movie the game makes share it.
    struct Drawn {
        const Picture caption = TitleCaption("星見の丘");
        int32_t step = -1;
        Picture sky;
    };
    const auto drawn = std::make_shared<Drawn>();
    movie.draw = [drawn](int32_t index, uint8_t* pixels) {
        const int32_t step = std::min(index / kPicturesPerStep, kStarSteps);
        if (step != drawn->step) {
            drawn->sky = Hill(Time::Night, kScreenW, kScreenH, double(step) / kStarSteps);
            drawn->step = step;
        }
        Picture frame = drawn->sky;
        const double star = Progress(index, kStarFrom, kStarTo);
        if (star > 0 && star < 1) {
            ShootingStar(frame, star);
        }
        const double title = Progress(index, kTitleFrom, kTitleTo);
        if (title > 0) {
            Fade(frame, drawn->caption, title);
        }
        const std::vector<uint8_t>& rgba = frame.Bytes();
        std::copy(rgba.begin(), rgba.end(), pixels);
    };
    return movie;
}

}  // namespace sample
