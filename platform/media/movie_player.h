#pragma once
#include "platform/windows/window_host.h"

#include <cstdint>
#include <memory>
#include <string_view>

struct _GstElement;

// One movie file played through a media pipeline: its pictures come out as 24-bit frames of a
// size chosen at opening, for the caller to put into a window; its sound goes to the default
// sound output (or to nothing, when there is none or the tests ask for none). Main thread only;
// the pipeline's own threads never call back into the program.
namespace platform {

class MoviePlayer {
public:
    MoviePlayer() = default;
    ~MoviePlayer() { Close(); }
    MoviePlayer(const MoviePlayer&) = delete;
    MoviePlayer& operator=(const MoviePlayer&) = delete;

    // Called every few milliseconds on the main thread while a movie opens, so that the program
    // keeps answering; false gives the opening up.
    using KeepWaiting = bool (*)();

    // Opens a file (an engine path, see file_system.h) and waits until the first picture and
    // sound are decoded, so a missing or undecodable file fails here. Pictures are scaled to
    // width x height (the picture's own size when either is 0 or below). A movie still open is
    // closed first. What may take long (the media framework's start, the sound output, the
    // first picture) is waited for off the main thread, each with its bound, and keepWaiting,
    // when given, is called meanwhile. Fails when keepWaiting gives up, and when the framework
    // has not started within its bound (media_init.h), which is told on standard error.
    bool Open(std::string_view enginePath, int32_t width, int32_t height, KeepWaiting keepWaiting = nullptr);
    void Close();
    bool IsOpen() const { return pipeline != nullptr; }

    // Starts or resumes playing; after Stop it starts again from the beginning.
    bool Play();
    // Halts the movie and counts it as finished; it stays open.
    void Stop();
    // 0 is full volume, -10000 silence.
    void SetVolumeMillibels(int32_t millibels);

    // Waits up to timeoutMs for the end of the movie or an error. True while the movie is open
    // and has neither ended, failed nor been stopped.
    bool WaitWhilePlaying(uint32_t timeoutMs);

    // The newest picture decoded since the last call, if any (only while playing).
    bool TakeNewFrame(Frame& frame);

    // The sound output element for movies opened later: "" for the default output; tests name
    // "fakesink" so that no sound device is touched.
    static void SetAudioSinkName(std::string_view factoryName);

private:
    std::shared_ptr<_GstElement> pipeline;  // its last holder takes it back to its unplayed state
    _GstElement* videoSink = nullptr;
    bool finished = false;
    bool stoppedByCaller = false;
};

}  // namespace platform
