#include "platform/media/movie_player.h"

#include "platform/files/file_system.h"
#include "platform/media/audio_device.h"
#include "platform/media/media_init.h"
#include "platform/media/quiet_errors.h"

#include <gst/app/gstappsink.h>
#include <gst/gst.h>
#include <gst/video/video.h>

#include <cmath>
#include <cstring>
#include <string>

namespace platform {

namespace {

// Opening waits this long at most for the first picture; a healthy file needs milliseconds.
constexpr GstClockTime kPrerollTimeout = 10 * GST_SECOND;

std::string& AudioSinkName()
{
    static std::string name;
    return name;
}

// The configured sound output, or a sink that discards when that output cannot be opened, so a
// machine without sound still shows its movies.
GstElement* MakeAudioSink()
{
    const std::string& name = AudioSinkName();
    const char* factory = !name.empty() ? name.c_str() : IsSoundMissing() ? "fakesink" : "autoaudiosink";
    GstElement* sink = gst_element_factory_make(factory, nullptr);
    bool ready = false;
    if (sink) {
        QuietErrors quiet;
        ready = gst_element_set_state(sink, GST_STATE_READY) != GST_STATE_CHANGE_FAILURE;
    }
    if (sink && !ready) {
        gst_element_set_state(sink, GST_STATE_NULL);
        gst_object_unref(sink);
        sink = nullptr;
    }
    if (!sink) {
        sink = gst_element_factory_make("fakesink", nullptr);
    }
    if (sink) {
        gst_element_set_state(sink, GST_STATE_NULL);
        // A sink that discards keeps time all the same, so the movie still lasts as long.
        if (g_object_class_find_property(G_OBJECT_GET_CLASS(sink), "sync")) {
            g_object_set(sink, "sync", TRUE, nullptr);
        }
    }
    return sink;
}

// Pictures converted to 24-bit blue-green-red rows and scaled; only the newest one is kept, so a
// slow caller skips pictures instead of slowing the movie.
GstElement* MakeVideoSink(int32_t width, int32_t height, GstElement** appSink)
{
    GError* error = nullptr;
    // The picture is stretched over the whole area, its aspect not kept, as a video window
    // sized to the client area shows it.
    GstElement* bin = gst_parse_bin_from_description(
        "videoconvert ! videoscale add-borders=false ! appsink name=frames", TRUE, &error);
    if (!bin) {
        g_clear_error(&error);
        return nullptr;
    }
    g_clear_error(&error);
    GstElement* sink = gst_bin_get_by_name(GST_BIN(bin), "frames");
    GstCaps* caps = width > 0 && height > 0
                        ? gst_caps_new_simple("video/x-raw", "format", G_TYPE_STRING, "BGR", "width", G_TYPE_INT,
                                              width, "height", G_TYPE_INT, height, "pixel-aspect-ratio",
                                              GST_TYPE_FRACTION, 1, 1, nullptr)
                        : gst_caps_new_simple("video/x-raw", "format", G_TYPE_STRING, "BGR", nullptr);
    g_object_set(sink, "caps", caps, "max-buffers", 1u, "drop", TRUE, "sync", TRUE, nullptr);
    gst_caps_unref(caps);
    *appSink = sink;  // a reference of its own, dropped by Close
    return bin;
}

// Pops messages until the end of stream or an error, or until the time runs out.
bool EndedWithin(GstElement* pipeline, GstClockTime timeout)
{
    GstBus* bus = gst_element_get_bus(pipeline);
    GstMessage* message =
        gst_bus_timed_pop_filtered(bus, timeout, static_cast<GstMessageType>(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
    gst_object_unref(bus);
    if (!message) {
        return false;
    }
    gst_message_unref(message);
    return true;
}

}  // namespace

void MoviePlayer::SetAudioSinkName(std::string_view factoryName)
{
    AudioSinkName().assign(factoryName);
}

bool MoviePlayer::Open(std::string_view enginePath, int32_t width, int32_t height)
{
    Close();
    std::string utf8;
    if (enginePath.empty() || !TranslatePath(enginePath, utf8) || GetPathKind(enginePath) != PathKind::File ||
        !StartMediaFramework()) {
        return false;
    }
    GError* error = nullptr;
    gchar* uri = gst_filename_to_uri(utf8.c_str(), &error);
    g_clear_error(&error);
    if (!uri) {
        return false;
    }
    pipeline = gst_element_factory_make("playbin", nullptr);
    GstElement* audio = MakeAudioSink();
    GstElement* video = MakeVideoSink(width, height, &videoSink);
    if (!pipeline || !audio || !video) {
        if (audio) {
            gst_object_unref(audio);
        }
        if (video) {
            gst_object_unref(video);
        }
        g_free(uri);
        Close();
        return false;
    }
    // playbin takes the floating references of both sinks. Pictures reach the sink's own
    // converter untouched (native video), or the player's converter would keep the aspect by
    // adding black borders.
    constexpr guint kNativeVideo = 1u << 6;
    guint flags = 0;
    g_object_get(pipeline, "flags", &flags, nullptr);
    g_object_set(pipeline, "uri", uri, "audio-sink", audio, "video-sink", video, "flags", flags | kNativeVideo,
                 nullptr);
    g_free(uri);

    GstStateChangeReturn result = GST_STATE_CHANGE_FAILURE;
    {
        // The sound output is opened here.
        QuietErrors quiet;
        result = gst_element_set_state(pipeline, GST_STATE_PAUSED);
        if (result == GST_STATE_CHANGE_ASYNC) {
            result = gst_element_get_state(pipeline, nullptr, nullptr, kPrerollTimeout);
        }
    }
    if (result != GST_STATE_CHANGE_SUCCESS && result != GST_STATE_CHANGE_NO_PREROLL) {
        Close();
        return false;
    }
    // A stream that fails after its first picture (or a file with nothing playable) has posted
    // its error by now.
    if (EndedWithin(pipeline, 0)) {
        Close();
        return false;
    }
    finished = false;
    stoppedByCaller = false;
    return true;
}

void MoviePlayer::Close()
{
    if (pipeline) {
        gst_element_set_state(pipeline, GST_STATE_NULL);
        gst_object_unref(pipeline);
        pipeline = nullptr;
    }
    if (videoSink) {
        gst_object_unref(videoSink);
        videoSink = nullptr;
    }
    finished = false;
    stoppedByCaller = false;
}

bool MoviePlayer::Play()
{
    if (!pipeline) {
        return false;
    }
    if (stoppedByCaller) {
        // A stopped movie starts over, from a pipeline taken back to its unplayed state.
        gst_element_set_state(pipeline, GST_STATE_READY);
        stoppedByCaller = false;
    }
    finished = false;
    return gst_element_set_state(pipeline, GST_STATE_PLAYING) != GST_STATE_CHANGE_FAILURE;
}

void MoviePlayer::Stop()
{
    if (!pipeline) {
        return;
    }
    gst_element_set_state(pipeline, GST_STATE_PAUSED);
    stoppedByCaller = true;
    finished = true;
}

void MoviePlayer::SetVolumeMillibels(int32_t millibels)
{
    if (!pipeline) {
        return;
    }
    // Millibels are hundredths of a decibel of amplitude: gain = 10^(mB / 2000).
    double gain = millibels <= -10000 ? 0.0 : std::pow(10.0, (millibels > 0 ? 0 : millibels) / 2000.0);
    g_object_set(pipeline, "volume", gain, nullptr);
}

bool MoviePlayer::WaitWhilePlaying(uint32_t timeoutMs)
{
    if (!pipeline || finished) {
        return false;
    }
    if (EndedWithin(pipeline, static_cast<GstClockTime>(timeoutMs) * GST_MSECOND)) {
        finished = true;
        return false;
    }
    return true;
}

bool MoviePlayer::TakeNewFrame(Frame& frame)
{
    if (!videoSink || finished) {
        return false;
    }
    GstSample* sample = gst_app_sink_try_pull_sample(GST_APP_SINK(videoSink), 0);
    if (!sample) {
        return false;
    }
    // Mapped as a video frame, so the strides and offsets the producer recorded with the buffer
    // count rather than the ones its format implies.
    GstVideoInfo info;
    GstVideoFrame video;
    GstBuffer* buffer = gst_sample_get_buffer(sample);
    GstCaps* caps = gst_sample_get_caps(sample);
    bool ok = buffer && caps && gst_video_info_from_caps(&info, caps) &&
              GST_VIDEO_INFO_FORMAT(&info) == GST_VIDEO_FORMAT_BGR &&
              gst_video_frame_map(&video, &info, buffer, GST_MAP_READ);
    if (ok) {
        const int32_t width = GST_VIDEO_FRAME_WIDTH(&video);
        const int32_t height = GST_VIDEO_FRAME_HEIGHT(&video);
        const int64_t stride = GST_VIDEO_FRAME_PLANE_STRIDE(&video, 0);
        const int64_t rowBytes = static_cast<int64_t>(width) * 3;
        const auto* rows = static_cast<const uint8_t*>(GST_VIDEO_FRAME_PLANE_DATA(&video, 0));
        ok = width > 0 && height > 0 && stride >= rowBytes && rows;
        if (ok) {
            frame.width = width;
            frame.height = height;
            frame.pixels.resize(static_cast<size_t>(rowBytes * height));
            for (int32_t y = 0; y < height; ++y) {
                std::memcpy(frame.pixels.data() + rowBytes * y, rows + stride * y, static_cast<size_t>(rowBytes));
            }
        }
        gst_video_frame_unmap(&video);
    }
    gst_sample_unref(sample);
    return ok;
}

}  // namespace platform
