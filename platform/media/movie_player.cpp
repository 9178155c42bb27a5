#include "platform/media/movie_player.h"

#include "platform/files/file_system.h"
#include "platform/media/audio_device.h"
#include "platform/media/media_init.h"
#include "platform/system/answer_on_thread.h"
#include "platform/system/program_line.h"
#include "platform/system/quiet_errors.h"

#include <gst/app/gstappsink.h>
#include <gst/gst.h>
#include <gst/video/video.h>

#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <utility>

namespace platform {

namespace {

// Opening waits this long at most for the sound output to open and the first picture; a healthy
// file needs milliseconds.
constexpr uint32_t kPrerollMs = 10000;
constexpr GstClockTime kPrerollTimeout = kPrerollMs * GST_MSECOND;
// The default sound output is given this long to open, once: a sound server that takes the
// connection and never answers holds it for half a minute.
constexpr uint32_t kSoundOutputBoundMs = 3000;
// How often a waiting Open lets the program answer.
constexpr uint32_t kAnswerStepMs = 10;

std::string& AudioSinkName()
{
    static std::string name;
    return name;
}

// Asks ready, which may wait up to the milliseconds it is given, until it holds, and lets the
// program answer between the asks; false when that gives up.
bool WaitAnswering(const std::function<bool(uint32_t)>& ready, MoviePlayer::KeepWaiting keepWaiting)
{
    while (!ready(kAnswerStepMs)) {
        if (keepWaiting && !keepWaiting()) {
            return false;
        }
    }
    return true;
}


// The question, with the sound libraries' complaints kept quiet for as long as it runs, which may
// be long after its asker has stopped waiting.
AnswerOnThread::Question Quietly(AnswerOnThread::Question question)
{
    return [question = std::move(question)]() mutable {
        const QuietErrors quiet;
        return question();
    };
}

// Waits for the answer until boundMs have passed since it was asked; Pending when they have.
AnswerOnThread::State AwaitAnswer(const AnswerOnThread& answer, uint32_t boundMs, MoviePlayer::KeepWaiting keepWaiting,
                                  bool& gaveUp)
{
    AnswerOnThread::State state = AnswerOnThread::State::Pending;
    gaveUp = !WaitAnswering(
        [&](uint32_t ms) {
            state = answer.Wait(ms);
            return state != AnswerOnThread::State::Pending || answer.PendingMs() >= boundMs;
        },
        keepWaiting);
    return state;
}

// False when the framework has not started; one that takes too long is told.
bool FrameworkStarted(const std::string& utf8Path, MoviePlayer::KeepWaiting keepWaiting)
{
    MediaFrameworkState state = MediaFrameworkState::Starting;
    if (!WaitAnswering(
            [&](uint32_t ms) {
                state = WaitForMediaFramework(ms);
                return state != MediaFrameworkState::Starting;
            },
            keepWaiting)) {
        return false;
    }
    if (state == MediaFrameworkState::Overdue) {
        SayLine("the media framework did not start in time; the game goes on without the movie " + utf8Path);
    }
    return state == MediaFrameworkState::Started;
}

bool DefaultOutputOpens()
{
    GstElement* sink = gst_element_factory_make("autoaudiosink", nullptr);
    if (!sink) {
        return false;
    }
    const bool ready = gst_element_set_state(sink, GST_STATE_READY) != GST_STATE_CHANGE_FAILURE;
    gst_element_set_state(sink, GST_STATE_NULL);
    gst_object_unref(sink);
    return ready;
}

// The factory of the sound output for this movie: the one the tests name, a sink that discards
// when there is no sound, else the default output once it has opened. It is asked once, at the
// first movie, and waited for there up to the bound; later movies take its answer as it stands
// then, so an answer that comes late still gives them sound. False when keepWaiting gives up
// while it is waited for; late is set when it was not had within the bound. Main thread only.
bool ChooseSoundOutput(MoviePlayer::KeepWaiting keepWaiting, std::string& factory, bool& late)
{
    const std::string& name = AudioSinkName();
    if (!name.empty() || IsSoundMissing()) {
        factory = !name.empty() ? name : "fakesink";
        return true;
    }
    // Never destroyed: the question may outlive the exit processing.
    static AnswerOnThread* check = new AnswerOnThread;
    if (check->Wait(0) == AnswerOnThread::State::NotAsked) {
        check->AskSoon(Quietly(DefaultOutputOpens));
        bool gaveUp = false;
        late = AwaitAnswer(*check, kSoundOutputBoundMs, keepWaiting, gaveUp) == AnswerOnThread::State::Pending;
        if (gaveUp) {
            return false;
        }
    }
    factory = check->Wait(0) == AnswerOnThread::State::Yes ? "autoaudiosink" : "fakesink";
    return true;
}

// The chosen sound output, or a sink that discards when that cannot be made, so a machine without
// sound still shows its movies.
GstElement* MakeAudioSink(const std::string& factory)
{
    GstElement* sink = gst_element_factory_make(factory.c_str(), nullptr);
    if (!sink) {
        sink = gst_element_factory_make("fakesink", nullptr);
    }
    // A sink that discards keeps time all the same, so the movie still lasts as long.
    if (sink && g_object_class_find_property(G_OBJECT_GET_CLASS(sink), "sync")) {
        g_object_set(sink, "sync", TRUE, nullptr);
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

// A playbin that plays the open file (a descriptor it takes over) with both sinks; nullptr, the
// descriptor closed, when an element cannot be made. The file is read through the descriptor's
// own entry in the process's file table, which names the file that was opened whatever stands
// at its path now. Dropping the last holder takes the playbin back to its unplayed state, which
// waits on its sound output, and then closes the file.
std::shared_ptr<GstElement> MakePipeline(int file, const std::string& audioFactory, int32_t width, int32_t height,
                                         GstElement** appSink)
{
    GstElement* playbin = gst_element_factory_make("playbin", nullptr);
    GstElement* audio = MakeAudioSink(audioFactory);
    GstElement* video = MakeVideoSink(width, height, appSink);
    if (!playbin || !audio || !video) {
        for (GstElement* element : {playbin, audio, video}) {
            if (element) {
                gst_object_unref(element);
            }
        }
        close(file);
        return nullptr;
    }
    // playbin takes the floating references of both sinks. Pictures reach the sink's own
    // converter untouched (native video), or the player's converter would keep the aspect by
    // adding black borders.
    constexpr guint kNativeVideo = 1u << 6;
    guint flags = 0;
    g_object_get(playbin, "flags", &flags, nullptr);
    const std::string uri = "file:///proc/self/fd/" + std::to_string(file);
    g_object_set(playbin, "uri", uri.c_str(), "audio-sink", audio, "video-sink", video, "flags",
                 flags | kNativeVideo, nullptr);
    return std::shared_ptr<GstElement>(playbin, [file](GstElement* element) {
        gst_element_set_state(element, GST_STATE_NULL);
        gst_object_unref(element);
        close(file);
    });
}

// Takes the pipeline to its paused state, which opens its sound output and decodes the first
// picture, on a thread of its own: a sound output can hold that for long. False when that fails
// or takes longer than the preroll bound (which is told), or when keepWaiting gives up; the
// thread then takes the pipeline back once it is done with it.
bool Preroll(const std::shared_ptr<GstElement>& pipeline, const std::string& utf8Path,
             MoviePlayer::KeepWaiting keepWaiting)
{
    AnswerOnThread preroll;
    preroll.AskSoon(Quietly([pipeline] {
        GstStateChangeReturn result = gst_element_set_state(pipeline.get(), GST_STATE_PAUSED);
        if (result == GST_STATE_CHANGE_ASYNC) {
            result = gst_element_get_state(pipeline.get(), nullptr, nullptr, kPrerollTimeout);
        }
        // A stream that fails after its first picture (or a file with nothing playable) has
        // posted its error by now.
        return (result == GST_STATE_CHANGE_SUCCESS || result == GST_STATE_CHANGE_NO_PREROLL) &&
               !EndedWithin(pipeline.get(), 0);
    }));
    bool gaveUp = false;
    const AnswerOnThread::State state = AwaitAnswer(preroll, kPrerollMs, keepWaiting, gaveUp);
    if (state == AnswerOnThread::State::Pending && !gaveUp) {
        SayLine("the movie did not open in time; the game goes on without the movie " + utf8Path);
    }
    return state == AnswerOnThread::State::Yes;
}

}  // namespace

void MoviePlayer::SetAudioSinkName(std::string_view factoryName)
{
    AudioSinkName().assign(factoryName);
}

bool MoviePlayer::Open(std::string_view enginePath, int32_t width, int32_t height, KeepWaiting keepWaiting)
{
    Close();
    std::string utf8;
    if (enginePath.empty() || !TranslatePath(enginePath, utf8)) {
        return false;
    }
    // Opened and checked here, and played from what was opened: whatever stands at the path
    // later (another file, or a pipe that would hold the reading for ever) is never read.
    const int file = OpenRegularFile(utf8, O_RDONLY);
    if (file < 0) {
        return false;
    }
    if (!FrameworkStarted(utf8, keepWaiting)) {
        close(file);
        return false;
    }
    std::shared_ptr<GstElement> opening;
    bool late = false;
    std::string audioFactory;
    if (ChooseSoundOutput(keepWaiting, audioFactory, late)) {
        opening = MakePipeline(file, audioFactory, width, height, &videoSink);
    } else {
        close(file);
    }
    if (opening && !Preroll(opening, utf8, keepWaiting)) {
        opening = nullptr;
    }
    if (late) {
        SayLine("the sound output did not open in time; movies play without sound until it does");
    }
    if (!opening) {
        Close();
        return false;
    }
    pipeline = std::move(opening);
    finished = false;
    stoppedByCaller = false;
    return true;
}

void MoviePlayer::Close()
{
    pipeline = nullptr;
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
        gst_element_set_state(pipeline.get(), GST_STATE_READY);
        stoppedByCaller = false;
    }
    finished = false;
    return gst_element_set_state(pipeline.get(), GST_STATE_PLAYING) != GST_STATE_CHANGE_FAILURE;
}

void MoviePlayer::Stop()
{
    if (!pipeline) {
        return;
    }
    gst_element_set_state(pipeline.get(), GST_STATE_PAUSED);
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
    g_object_set(pipeline.get(), "volume", gain, nullptr);
}

bool MoviePlayer::WaitWhilePlaying(uint32_t timeoutMs)
{
    if (!pipeline || finished) {
        return false;
    }
    if (EndedWithin(pipeline.get(), static_cast<GstClockTime>(timeoutMs) * GST_MSECOND)) {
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
