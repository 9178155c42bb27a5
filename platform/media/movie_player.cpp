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

#include <algorithm>
#include <chrono>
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
// The sound output is given this long to answer: the default one to open, once, and a movie's
// own to follow each change of its state or volume. A sound server that takes the connection
// and never answers, or stops answering mid-game, holds either for ever; a healthy one needs
// milliseconds.
constexpr uint32_t kSoundOutputBoundMs = 3000;
// A movie that has played this much longer than it lasts, without coming to its end, has stopped
// (its sound output holds it).
constexpr uint32_t kPastEndMs = 5000;
// How often a waiting call lets the program answer, once it has waited longer than a healthy
// pipeline or sound output takes to answer.
constexpr uint32_t kAnswerStepMs = 10;
constexpr uint32_t kFirstStepMs = 100;

int64_t SteadyMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::string& AudioSinkName()
{
    static std::string name;
    return name;
}

// How a wait treats the program's answering between its steps.
enum class Answering {
    MayGiveUp,  // a program that stops waiting ends the wait
    Only,       // the wait goes on to its end all the same
};

// Asks ready, which may wait up to the milliseconds it is given, until it holds, and lets the
// program answer between the asks; false when that gives up.
bool WaitAnswering(const std::function<bool(uint32_t)>& ready, MoviePlayer::KeepWaiting keepWaiting,
                   Answering answering = Answering::MayGiveUp)
{
    for (uint32_t step = kFirstStepMs; !ready(step); step = kAnswerStepMs) {
        if (keepWaiting && !keepWaiting() && answering == Answering::MayGiveUp) {
            return false;
        }
    }
    return true;
}

// Asks a question of the media framework or the sound output on a thread of its own (here when
// no thread can be had), with the sound libraries' complaints switched off before it, and waits
// for its answer until boundMs have passed since it was asked: Pending when they have, or when
// keepWaiting gives up (gaveUp is set then).
AnswerOnThread::State Ask(AnswerOnThread& answer, AnswerOnThread::Question question, uint32_t boundMs,
                          MoviePlayer::KeepWaiting keepWaiting, bool& gaveUp,
                          Answering answering = Answering::MayGiveUp)
{
    // Moved, never copied, so that the question's thread alone holds what it holds.
    answer.AskSoon([question = std::move(question)]() mutable {
        QuietSoundLibraries();
        return question();
    });
    AnswerOnThread::State state = AnswerOnThread::State::Pending;
    gaveUp = !WaitAnswering(
        [&](uint32_t ms) {
            const uint32_t pending = answer.PendingMs();
            state = answer.Wait(pending >= boundMs ? 0 : std::min(ms, boundMs - pending));
            return state != AnswerOnThread::State::Pending || answer.PendingMs() >= boundMs;
        },
        keepWaiting, answering);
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
        bool gaveUp = false;
        late = Ask(*check, DefaultOutputOpens, kSoundOutputBoundMs, keepWaiting, gaveUp) ==
               AnswerOnThread::State::Pending;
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
    std::string audioFactory;
    bool late = false;
    if (!FrameworkStarted(utf8, keepWaiting) || !ChooseSoundOutput(keepWaiting, audioFactory, late)) {
        close(file);
        return false;
    }
    if (late) {
        SayLine("the sound output did not open in time; movies play without sound until it does");
    }
    waitHook = keepWaiting;
    name = utf8;
    pipeline = MakePipeline(file, audioFactory, width, height, &videoSink);
    if (!Preroll()) {
        Close();
        return false;
    }
    finished = false;
    stoppedByCaller = false;
    return true;
}

bool MoviePlayer::Preroll()
{
    if (!pipeline) {
        return false;
    }
    // How long the movie lasts, as the preroll finds it; -1 when it cannot tell.
    auto lasts = std::make_shared<gint64>(-1);
    AnswerOnThread preroll;
    bool gaveUp = false;
    const AnswerOnThread::State state = Ask(
        preroll,
        [held = pipeline, lasts] {
            GstStateChangeReturn result = gst_element_set_state(held.get(), GST_STATE_PAUSED);
            if (result == GST_STATE_CHANGE_ASYNC) {
                result = gst_element_get_state(held.get(), nullptr, nullptr, kPrerollTimeout);
            }
            // A stream that fails after its first picture (or a file with nothing playable) has
            // posted its error by now.
            const bool ready = (result == GST_STATE_CHANGE_SUCCESS || result == GST_STATE_CHANGE_NO_PREROLL) &&
                               !EndedWithin(held.get(), 0);
            if (ready && !gst_element_query_duration(held.get(), GST_FORMAT_TIME, lasts.get())) {
                *lasts = -1;
            }
            return ready;
        },
        kPrerollMs, waitHook, gaveUp);
    if (state == AnswerOnThread::State::Pending && !gaveUp) {
        SayLine("the movie did not open in time; the game goes on without the movie " + name);
    }
    // Written by the preroll's thread before its answer; read only once that has come.
    durationMs = state == AnswerOnThread::State::Yes && *lasts >= 0 ? static_cast<int64_t>(*lasts / GST_MSECOND) : -1;
    return state == AnswerOnThread::State::Yes;
}

MoviePlayer::~MoviePlayer()
{
    // The exit processing may close a movie still open, when the program's window may be gone:
    // the release is waited for without answering.
    waitHook = nullptr;
    Close();
}

void MoviePlayer::Close()
{
    Release(kSoundOutputBoundMs);
    if (videoSink) {
        gst_object_unref(videoSink);
        videoSink = nullptr;
    }
    finished = false;
    stoppedByCaller = false;
    playingSinceMs = -1;
}

void MoviePlayer::Release(uint32_t boundMs)
{
    if (!pipeline) {
        return;
    }
    AnswerOnThread released;
    bool gaveUp = false;
    Ask(
        released,
        [held = std::move(pipeline)]() mutable {
            held = nullptr;
            return true;
        },
        boundMs, waitHook, gaveUp, Answering::Only);
}

bool MoviePlayer::Change(const std::function<bool(GstElement*)>& change)
{
    if (!pipeline) {
        return false;
    }
    AnswerOnThread changed;
    bool gaveUp = false;
    const AnswerOnThread::State state = Ask(
        changed, [held = pipeline, change] { return change(held.get()); }, kSoundOutputBoundMs, waitHook, gaveUp,
        Answering::Only);
    if (state == AnswerOnThread::State::Pending) {
        GiveUp("the sound output stopped answering");
    }
    return state == AnswerOnThread::State::Yes;
}

void MoviePlayer::GiveUp(const std::string& why)
{
    SayLine(why + "; the game goes on without the movie " + name);
    // Left to a thread of its own, not waited for: what holds the movie may hold its release.
    Release(0);
    finished = true;
}

bool MoviePlayer::Play()
{
    const bool again = stoppedByCaller;
    // A stopped movie starts over, from a pipeline taken back to its unplayed state.
    const bool playing = Change([again](GstElement* element) {
        if (again) {
            gst_element_set_state(element, GST_STATE_READY);
        }
        return gst_element_set_state(element, GST_STATE_PLAYING) != GST_STATE_CHANGE_FAILURE;
    });
    if (pipeline) {
        stoppedByCaller = false;
        finished = false;
        playingSinceMs = SteadyMs();
    }
    return playing;
}

void MoviePlayer::Stop()
{
    if (!pipeline) {
        return;
    }
    Change([](GstElement* element) {
        gst_element_set_state(element, GST_STATE_PAUSED);
        return true;
    });
    stoppedByCaller = true;
    finished = true;
}

void MoviePlayer::SetVolumeMillibels(int32_t millibels)
{
    // Millibels are hundredths of a decibel of amplitude: gain = 10^(mB / 2000).
    const double gain = millibels <= -10000 ? 0.0 : std::pow(10.0, (millibels > 0 ? 0 : millibels) / 2000.0);
    Change([gain](GstElement* element) {
        g_object_set(element, "volume", gain, nullptr);
        return true;
    });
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
    if (playingSinceMs >= 0 && durationMs >= 0 && SteadyMs() - playingSinceMs > durationMs + kPastEndMs) {
        GiveUp("the movie did not end in time");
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
