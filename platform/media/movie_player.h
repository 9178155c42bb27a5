#pragma once
#include "platform/windows/window_host.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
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
    // Closes a movie still open, waiting for that without calling keepWaiting.
    ~MoviePlayer();
    MoviePlayer(const MoviePlayer&) = delete;
    MoviePlayer& operator=(const MoviePlayer&) = delete;

    // Called every few milliseconds on the main thread while the player waits, so that the
    // program keeps answering; false gives an opening up.
    using KeepWaiting = bool (*)();

    // Opens a file (an engine path, see file_system.h) and waits until the first picture and
    // sound are decoded, so a missing or undecodable file fails here. The file is opened here,
    // a regular file only, and the movie is played from what was opened. Pictures are scaled to
    // width x height (the picture's own size when either is 0 or below). A movie still open is
    // closed first. What may take long (the media framework's start, the sound output, the
    // first picture) is waited for off the main thread, each with its bound, and keepWaiting,
    // when given, is called meanwhile and in every later wait of this movie. Fails when
    // keepWaiting gives up, and when the framework has not started or the movie has not opened
    // within its bound (media_init.h; 10 s), which is told on standard error.
    bool Open(std::string_view enginePath, int32_t width, int32_t height, KeepWaiting keepWaiting = nullptr);
    // Waits a few seconds at most for the movie's sound output to let it go.
    void Close();
    // False also once the movie has been given up.
    bool IsOpen() const { return pipeline != nullptr; }

    // What follows asks the movie's sound output to follow, off the main thread, and waits a few
    // seconds at most: a sound output that does not answer by then (its server has stopped
    // answering) gives the movie up, told on standard error, and it counts as finished.
    // Starts or resumes playing; after Stop it starts again from the beginning.
    bool Play();
    // Halts the movie and counts it as finished; it stays open.
    void Stop();
    // 0 is full volume, -10000 silence.
    void SetVolumeMillibels(int32_t millibels);

    // Waits up to timeoutMs for the end of the movie or an error. True while the movie is open
    // and has neither ended, failed nor been stopped. A movie that has played a few seconds
    // longer than it lasts (its sound output holds it) is given up, told on standard error.
    bool WaitWhilePlaying(uint32_t timeoutMs);

    // The newest picture decoded since the last call, if any (only while playing).
    bool TakeNewFrame(Frame& frame);

    // The sound output element for movies opened later: "" for the default output; tests name
    // "fakesink" so that no sound device is touched.
    static void SetAudioSinkName(std::string_view factoryName);

private:
    bool Preroll();
    // Runs change on the pipeline on a thread of its own and waits for it up to the sound
    // output's bound, letting the program answer meanwhile; past the bound the movie is given up.
    bool Change(const std::function<bool(_GstElement*)>& change);
    // Tells why in one line and leaves the movie to whatever holds it: it counts as finished, and
    // is no longer open.
    void GiveUp(const std::string& why);
    // Lets the pipeline go on a thread of its own, where it is taken back to its unplayed state,
    // and waits for that up to boundMs, letting the program answer meanwhile.
    void Release(uint32_t boundMs);

    std::shared_ptr<_GstElement> pipeline;  // its last holder takes it back to its unplayed state
    _GstElement* videoSink = nullptr;
    KeepWaiting waitHook = nullptr;  // as given to Open, for every later wait
    std::string name;                // the file's UTF-8 path, for the lines that tell of it
    int64_t durationMs = -1;      // how long the movie lasts; -1 when unknown
    int64_t playingSinceMs = -1;  // on the steady clock, since the movie began playing; -1 before
    bool finished = false;
    bool stoppedByCaller = false;
};

}  // namespace platform
