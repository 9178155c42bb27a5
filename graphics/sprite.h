#pragma once
#include "foundation/smart_ptr.h"
#include "graphics/image.h"

#include <cstdint>

// A still picture loaded by file name; draws as its image.
class cSpritePlain : public cSprite {
public:
    cSpritePlain();
    ~cSpritePlain() override;

    // An empty name changes nothing and succeeds. False only when the file cannot be read;
    // data that no decoder accepts leaves the picture as the decoder left it (unchanged when
    // no format matched, a zero image of the declared size when a PNG failed after its header).
    bool Load(const char* name);
    void Clear();
    cImage& GetImage() override;

private:
    class impl;
    simple_ptr<impl> m_impl;
};

// The frames of an animation, one of which is shown each time the sprite is asked for its image.
// With a frame rate the frame follows the time since construction (or since the last frame
// change in delay mode); with rate 0 each frame is shown for the number of milliseconds its
// title starts with. Advances only when asked: it has no timer of its own.
class cSpriteAnime : public cSprite {
public:
    cSpriteAnime();
    ~cSpriteAnime() override;

    // Replaces the frames with a file's; false for an empty name, an unreadable file or one
    // without frames. The file's loop and ping-pong flags become the sprite's and its frame rate
    // stays in the list; the stopwatch is not restarted.
    bool Load(const char* name);
    // Drops the frames and starts over at frame 0; rate, flags and stopwatch stay.
    void Clear();
    // 0 selects the per-frame delays.
    void SetFrameRate(int32_t fps);
    void AddFrame(const cImage& frame);
    void SetPlayMode(bool loop, bool pingpong);
    // The current frame; the shared empty image when there are no frames.
    cImage& GetImage() override;

private:
    class impl;
    simple_ptr<impl> m_impl;
};
