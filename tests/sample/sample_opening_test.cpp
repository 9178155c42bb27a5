// The sample game's opening movie, played to its end as the game plays it: real pictures that
// change, not one colour held.
#include "foundation/path.h"
#include "platform/media/movie_player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

// Polls of 10 ms: far beyond the movie's few seconds, so a movie that never ends fails.
constexpr int kMaxPolls = 6000;

// The share of the pixels whose colour differs between two pictures of the same size.
double Changed(const platform::Frame& a, const platform::Frame& b)
{
    size_t changed = 0;
    for (size_t i = 0; i + 2 < a.pixels.size(); i += 3) {
        changed += std::abs(a.pixels[i] - b.pixels[i]) + std::abs(a.pixels[i + 1] - b.pixels[i + 1]) +
                               std::abs(a.pixels[i + 2] - b.pixels[i + 2]) >
                           24
                       ? 1
                       : 0;
    }
    return double(changed) / double(a.pixels.size() / 3);
}

// The spread of brightness over the picture: brightest pixel less darkest (sum of the bytes).
int Spread(const platform::Frame& frame)
{
    int low = 3 * 255, high = 0;
    for (size_t i = 0; i + 2 < frame.pixels.size(); i += 3) {
        const int sum = frame.pixels[i] + frame.pixels[i + 1] + frame.pixels[i + 2];
        low = std::min(low, sum);
        high = std::max(high, sum);
    }
    return high - low;
}

TEST(SampleOpening, MovieShowsPicturesThatChange)
{
    platform::MoviePlayer::SetAudioSinkName("fakesink");
    platform::MoviePlayer player;
    ASSERT_TRUE(player.Open(JoinPath(ProgramPaths::Instance().GetDataFolder(), "op.mpg"), 200, 150));
    ASSERT_TRUE(player.Play());
    std::vector<platform::Frame> frames;
    for (int polls = 0; polls < kMaxPolls && player.WaitWhilePlaying(10); ++polls) {
        platform::Frame frame;
        if (player.TakeNewFrame(frame)) {
            frames.push_back(frame);
        }
    }
    ASSERT_GE(frames.size(), 2u);
    for (size_t i = 0; i < frames.size(); ++i) {
        EXPECT_GT(Spread(frames[i]), 300) << "picture " << i << " is more than one colour";
    }
    // The title comes out over the sky by the end.
    EXPECT_GT(Changed(frames.front(), frames.back()), 0.05);
}

}  // namespace
