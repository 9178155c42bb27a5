/*
 * Checks that WriteTestMovie uses the caller's samples as the movie's sound. The test writes one
 * second of silence followed by a square wave into an Ogg movie, decodes it back with GStreamer to
 * mono 16-bit samples at kRate, and compares the root-mean-square level of each half;
 * StartMediaFramework must succeed first.
 */
#include "platform/media/test_movie.h"

#include "platform/media/media_init.h"
#include "temp_folder.h"

#include <gst/app/gstappsink.h>
#include <gst/gst.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Sample rate shared by the written sound and by the time-to-index step in Loudness; the caps
// string in DecodeSound repeats it as a literal.
constexpr int32_t kRate = 22050;

// The movie's sound decoded to mono samples at kRate; empty when it cannot be read.
std::vector<int16_t> DecodeSound(const std::string& path)
{
    const std::string description = "filesrc location=\"" + path +
                                    "\" ! oggdemux ! vorbisdec ! audioconvert ! audioresample"
                                    " ! audio/x-raw,format=S16LE,channels=1,rate=22050 ! appsink name=out sync=false";
    std::vector<int16_t> samples;
    GstElement* pipeline = gst_parse_launch(description.c_str(), nullptr);
    if (!pipeline) {
        return samples;
    }
    GstElement* out = gst_bin_get_by_name(GST_BIN(pipeline), "out");
    gst_element_set_state(pipeline, GST_STATE_PLAYING);
    // Pulls until the sink returns null, at end of stream or after ten seconds with no sample;
    // sync=false lets samples arrive as fast as they decode.
    while (GstSample* sample = gst_app_sink_try_pull_sample(GST_APP_SINK(out), 10 * GST_SECOND)) {
        GstMapInfo map;
        GstBuffer* buffer = gst_sample_get_buffer(sample);
        if (gst_buffer_map(buffer, &map, GST_MAP_READ)) {
            const auto* data = reinterpret_cast<const int16_t*>(map.data);
            samples.insert(samples.end(), data, data + map.size / sizeof(int16_t));
            gst_buffer_unmap(buffer, &map);
        }
        gst_sample_unref(sample);
    }
    gst_object_unref(out);
    gst_element_set_state(pipeline, GST_STATE_NULL);
    gst_object_unref(pipeline);
    return samples;
}

double Loudness(const std::vector<int16_t>& samples, double fromSeconds, double toSeconds)
{
    double sum = 0;
    size_t count = 0;
    for (size_t i = size_t(fromSeconds * kRate); i < size_t(toSeconds * kRate) && i < samples.size(); ++i, ++count) {
        sum += double(samples[i]) * samples[i];
    }
    return count ? std::sqrt(sum / double(count)) : 0;
}

// The samples given are the movie's sound, not the tone: half a second of silence, then half a
// second of a loud square wave.
TEST(TestMovieWriter, GivenSamplesAreTheMoviesSound)
{
    ASSERT_TRUE(platform::StartMediaFramework());
    platform::TestMovie movie{.frames = 25, .withSound = true};
    movie.sound.assign(kRate, 0);
    for (size_t i = kRate / 2; i < movie.sound.size(); ++i) {
        // Flips sign every 11 samples, a 22-sample period of about 1 kHz at ±20000, so its level
        // is 20000.
        movie.sound[i] = (i / 11) % 2 ? 20000 : -20000;
    }
    movie.soundRate = kRate;
    TempFolder folder;
    std::string error;
    ASSERT_TRUE(platform::WriteTestMovie(movie, folder.Utf8("sound.ogv"), error)) << error;
    const std::vector<int16_t> sound = DecodeSound(folder.Utf8("sound.ogv"));
    // At least 19845 samples, nine tenths of the second written, must come back.
    ASSERT_GE(sound.size(), size_t(kRate * 9 / 10));
    EXPECT_LT(Loudness(sound, 0.0, 0.4), 300);
    EXPECT_GT(Loudness(sound, 0.6, 0.9), 10000);
}

}  // namespace
