/*
 * Writes small Ogg test movies. WriteTestMovie checks that the media elements exist, then builds a
 * text pipeline: Theora pictures drawn by the caller through an app source or filled with a solid
 * colour, and Vorbis sound from the caller's samples or a test tone. It then plays the pipeline,
 * feeds the app sources, and waits up to 60 s for the end of the stream. HasMediaElement starts
 * the framework and looks up an element factory by name.
 */
#include "platform/media/test_movie.h"

#include "platform/media/media_init.h"

#include <gst/app/gstappsrc.h>
#include <gst/gst.h>

#include <cstdio>

namespace platform {

namespace {

// Picture i starts at i/25 s and lasts 40 ms, which is why a movie with pictures gets frames*40 ms
// of tone.
constexpr int32_t kPicturesPerSecond = 25;

// Hands the drawn pictures to the pipeline's source, each stamped with its time, then ends the
// stream. At most a few pictures wait in the source at a time. False when the pipeline fails
// meanwhile or the source refuses a picture.
bool PushPictures(const TestMovie& movie, GstElement* pipeline, GstBus* bus)
{
    GstElement* element = gst_bin_get_by_name(GST_BIN(pipeline), "pictures");
    GstAppSrc* source = GST_APP_SRC(element);
    // Four bytes per pixel, as the RGBx caps say; 320x240 gives 307200 bytes.
    const gsize size = gsize(movie.width) * gsize(movie.height) * 4;
    // Pushing pauses while four pictures' worth of bytes wait in the source. The bus is polled
    // every 10 ms meanwhile, so a pipeline error ends the wait instead of stalling it.
    const guint64 waiting = 4 * size;
    bool ok = true;
    for (int32_t i = 0; ok && i < movie.frames; ++i) {
        while (ok && gst_app_src_get_current_level_bytes(source) >= waiting) {
            GstMessage* error = gst_bus_timed_pop_filtered(bus, 10 * GST_MSECOND, GST_MESSAGE_ERROR);
            if (error) {
                gst_message_unref(error);
                ok = false;
            }
        }
        if (!ok) {
            break;
        }
        GstBuffer* buffer = gst_buffer_new_allocate(nullptr, size, nullptr);
        GstMapInfo map;
        if (!buffer || !gst_buffer_map(buffer, &map, GST_MAP_WRITE)) {
            if (buffer) {
                gst_buffer_unref(buffer);
            }
            ok = false;
            break;
        }
        movie.draw(i, map.data);
        gst_buffer_unmap(buffer, &map);
        // i*GST_SECOND/25 is computed without overflow; picture 50 is stamped at 2 s.
        GST_BUFFER_PTS(buffer) = gst_util_uint64_scale(guint64(i), GST_SECOND, kPicturesPerSecond);
        GST_BUFFER_DURATION(buffer) = gst_util_uint64_scale(1, GST_SECOND, kPicturesPerSecond);
        ok = gst_app_src_push_buffer(source, buffer) == GST_FLOW_OK;  // the source owns it now
    }
    // Sent after a failure too, so the source's stream is closed either way.
    gst_app_src_end_of_stream(source);
    gst_object_unref(element);
    return ok;
}

// Hands the whole sound to the pipeline's sound source in one piece and ends its stream; the
// source keeps it until the muxer takes it, beside the pictures. False when the source refuses it.
bool PushSound(const TestMovie& movie, GstElement* pipeline)
{
    GstElement* element = gst_bin_get_by_name(GST_BIN(pipeline), "sound");
    GstAppSrc* source = GST_APP_SRC(element);
    const gsize size = movie.sound.size() * sizeof(int16_t);
    GstBuffer* buffer = gst_buffer_new_allocate(nullptr, size, nullptr);
    bool ok = buffer && gst_buffer_fill(buffer, 0, movie.sound.data(), size) == size;
    if (ok) {
        // Samples are interleaved: 88200 values in stereo at 44100 Hz are 44100 samples, lasting 1
        // s.
        const guint64 samples = movie.sound.size() / guint64(movie.soundChannels);
        GST_BUFFER_PTS(buffer) = 0;
        GST_BUFFER_DURATION(buffer) = gst_util_uint64_scale(samples, GST_SECOND, guint64(movie.soundRate));
        ok = gst_app_src_push_buffer(source, buffer) == GST_FLOW_OK;  // the source owns it now
    } else if (buffer) {
        gst_buffer_unref(buffer);
    }
    gst_app_src_end_of_stream(source);
    gst_object_unref(element);
    return ok;
}

}  // namespace

bool HasMediaElement(std::string_view name)
{
    if (!StartMediaFramework()) {
        return false;
    }
    // The found factory is released at once; only whether it was found is kept.
    GstElementFactory* factory = gst_element_factory_find(std::string(name).c_str());
    if (factory) {
        gst_object_unref(factory);
    }
    return factory != nullptr;
}

bool WriteTestMovie(const TestMovie& movie, std::string_view utf8Path, std::string& error)
{
    if (!StartMediaFramework()) {
        error = "the media framework does not start";
        return false;
    }
    // With no frames there is no picture stream; without a draw function the pictures are a solid
    // colour.
    const bool withPictures = movie.frames > 0;
    const bool drawn = withPictures && movie.draw;
    // Every element any branch might use is checked, so a missing one is named rather than failing
    // the parse.
    const char* needed[] = {"oggmux",    "filesink",     "videotestsrc", "appsrc",   "videoconvert",
                            "theoraenc", "audiotestsrc", "audioconvert", "vorbisenc"};
    for (const char* name : needed) {
        if (!HasMediaElement(name)) {
            error = std::string("the media element \"") + name + "\" is not installed";
            return false;
        }
    }

    // Tone buffers of 441 samples at 44100 Hz last 10 ms each.
    const int32_t soundMs = withPictures ? movie.frames * 40 : movie.soundMs;
    // Rounded up to whole 10 ms buffers: 95 ms gives 10 buffers. Zero or less still gives one.
    const int32_t toneBuffers = soundMs > 0 ? (soundMs + 9) / 10 : 1;
    // Each stream appended below ends in "mux.", linking it into the muxer by name.
    std::string description = "oggmux name=mux ! filesink name=out";
    if (drawn) {
        char video[320];
        std::snprintf(video, sizeof video,
                      " appsrc name=pictures format=time caps=video/x-raw,format=RGBx,width=%d,height=%d,framerate=%d/1"
                      " ! videoconvert ! theoraenc ! mux.",
                      movie.width, movie.height, kPicturesPerSecond);
        description += video;
    } else if (withPictures) {
        char video[320];
        // foreground-color is ARGB, so alpha is forced opaque and the low 24 bits of colour are
        // kept: 0x123456 becomes 0xFF123456.
        std::snprintf(video, sizeof video,
                      " videotestsrc num-buffers=%d pattern=solid-color foreground-color=%u"
                      " ! video/x-raw,width=%d,height=%d,framerate=%d/1 ! videoconvert ! theoraenc ! mux.",
                      movie.frames, 0xFF000000u | (movie.colour & 0xFFFFFFu), movie.width, movie.height,
                      kPicturesPerSecond);
        description += video;
    }
    const bool ownSound = movie.withSound && !movie.sound.empty() && movie.soundRate > 0 && movie.soundChannels > 0;
    if (ownSound) {
        char audio[256];
        std::snprintf(audio, sizeof audio,
                      " appsrc name=sound format=time"
                      " caps=audio/x-raw,format=S16LE,layout=interleaved,rate=%d,channels=%d"
                      " ! audioconvert ! vorbisenc ! mux.",
                      movie.soundRate, movie.soundChannels);
        description += audio;
    } else if (movie.withSound || !withPictures) {
        char audio[256];
        std::snprintf(audio, sizeof audio,
                      " audiotestsrc num-buffers=%d samplesperbuffer=441 ! audio/x-raw,rate=44100,channels=2"
                      " ! audioconvert ! vorbisenc ! mux.",
                      toneBuffers);
        description += audio;
    }

    GError* parseError = nullptr;
    GstElement* pipeline = gst_parse_launch(description.c_str(), &parseError);
    // gst_parse_launch can return a pipeline together with an error; both count as failure here.
    if (!pipeline || parseError) {
        error = parseError ? parseError->message : "the pipeline cannot be built";
        g_clear_error(&parseError);
        if (pipeline) {
            gst_object_unref(pipeline);
        }
        return false;
    }
    GstElement* out = gst_bin_get_by_name(GST_BIN(pipeline), "out");
    g_object_set(out, "location", std::string(utf8Path).c_str(), nullptr);
    gst_object_unref(out);

    bool ok = gst_element_set_state(pipeline, GST_STATE_PLAYING) != GST_STATE_CHANGE_FAILURE;
    if (ok) {
        GstBus* bus = gst_element_get_bus(pipeline);
        // Sound goes first, whole, and waits in its source while the pictures arrive. A refused
        // sound skips the pictures.
        const bool pushed = (!ownSound || PushSound(movie, pipeline)) && (!drawn || PushPictures(movie, pipeline, bus));
        // A timeout gives no message, which counts as a failure like an error does.
        GstMessage* message = !pushed
                                  ? nullptr
                                  : gst_bus_timed_pop_filtered(bus, 60 * GST_SECOND,
                                                               static_cast<GstMessageType>(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
        ok = message && GST_MESSAGE_TYPE(message) == GST_MESSAGE_EOS;
        if (!ok) {
            error = "encoding the movie failed";
        }
        if (message) {
            gst_message_unref(message);
        }
        gst_object_unref(bus);
    } else {
        error = "encoding the movie does not start";
    }
    // The pipeline returns to the NULL state before its last reference goes, on success and
    // failure alike.
    gst_element_set_state(pipeline, GST_STATE_NULL);
    gst_object_unref(pipeline);
    return ok;
}

}  // namespace platform
