/*
 * Two sprite kinds, each behind a private impl: a still image read once from a file, and a frame
 * list whose current frame is worked out on every GetImage call. With a nonzero rate, the frame
 * comes from the stopwatch's elapsed time alone. With rate 0, FrameByDelay steps one frame once
 * the current delay has run out, restarts the stopwatch and reads the next delay from that frame's
 * title.
 */
#include "graphics/sprite.h"

#include "foundation/buf.h"
#include "foundation/str_to_int.h"
#include "foundation/stream.h"
#include "foundation/timer.h"
#include "foundation/whole_file.h"
#include "graphics/decoders/image_loader.h"

class cSpritePlain::impl {
public:
    cImage image;
};

cSpritePlain::cSpritePlain() : m_impl(new impl) {}
cSpritePlain::~cSpritePlain() = default;

bool cSpritePlain::Load(const char* name)
{
    // A null or empty name succeeds without touching the image.
    if (!name || !*name) {
        return true;
    }
    cBuf file;
    if (!LoadWholeFile(file, name)) {
        return false;
    }
    cStream stream(file.GetData(), file.GetSize());
    ReadImage(stream, m_impl->image);
    return true;
}

void cSpritePlain::Clear() { m_impl->image.Reset(); }
cImage& cSpritePlain::GetImage() { return m_impl->image; }

class cSpriteAnime::impl {
public:
    cImageList frames;
    uint8_t pingpong = 0;
    uint8_t loop = 0;
    cTimer stopwatch;
    int32_t index = 0;
    int32_t delay = 0;  // milliseconds the current frame stays

    int32_t FrameAtRate(uint32_t elapsed, int32_t count) const;
    int32_t FrameByDelay(uint32_t elapsed, int32_t count);
};

namespace {

cImage& EmptyImage()
{
    // One static image is returned for every animation that has no frames, so GetImage can always
    // return a reference.
    static cImage empty;
    return empty;
}

// Remainder in 0..m-1 also for a negative n, so a negative rate runs backwards, never out of the
// frames.
int64_t Wrap(int64_t n, int64_t m)
{
    // For example, Wrap(-1, 4): -1 % 4 is -1, so 3 is returned.
    int64_t r = n % m;
    return r < 0 ? r + m : r;
}

}  // namespace

int32_t cSpriteAnime::impl::FrameAtRate(uint32_t elapsed, int32_t count) const
{
    // At most 2^32 ms times 2^31 frames a second: well inside 64 bits, and exact in a double.
    const int64_t n = int64_t(double(elapsed) * double(frames.fps) * 0.001);
    if (pingpong) {
        // Ping-pong runs up and back without repeating the ends: count 4 gives period 6 and frames
        // 0 1 2 3 2 1. count is at least 2 here, so period is never zero.
        const int64_t period = 2 * int64_t(count) - 2;
        int64_t m = Wrap(n, period);
        return int32_t(m >= count ? period - m : m);
    }
    // For example, 1500 ms elapsed at 10 fps gives n 15, which is frame 3 of 4.
    return int32_t(Wrap(n, count));
}

int32_t cSpriteAnime::impl::FrameByDelay(uint32_t elapsed, int32_t count)
{
    // Chosen before any advance, so a newly reached frame is first returned on the next call.
    const int32_t shown = loop ? int32_t(Wrap(index, count)) : (index < count - 1 ? index : count - 1);
    if (int64_t(elapsed) > int64_t(delay)) {
        int64_t next = int64_t(index) + 1;
        if (loop) {
            next = Wrap(next, count);
        } else if (next >= count) {
            // Without looping, the last frame stays once it is reached.
            index = count - 1;
            return shown;
        }
        index = int32_t(next);
        // The delay comes from the new frame's title through StrToInt and counts from the restart
        // below.
        delay = StrToInt(frames.frames[size_t(index)].GetTitle());
        stopwatch.Restart();
    }
    return shown;
}

cSpriteAnime::cSpriteAnime() : m_impl(new impl) {}
cSpriteAnime::~cSpriteAnime() = default;

void cSpriteAnime::Clear()
{
    m_impl->frames.frames.clear();
    m_impl->index = 0;
    m_impl->delay = 0;
}

bool cSpriteAnime::Load(const char* name)
{
    Clear();
    if (!name || !*name) {
        return false;
    }
    if (!ReadImageListFile(name, m_impl->frames) || m_impl->frames.frames.empty()) {
        return false;
    }
    m_impl->pingpong = m_impl->frames.pingpong;
    m_impl->loop = m_impl->frames.loop;
    return true;
}

void cSpriteAnime::SetFrameRate(int32_t fps) { m_impl->frames.fps = fps; }
void cSpriteAnime::AddFrame(const cImage& frame) { m_impl->frames.frames.push_back(frame); }

void cSpriteAnime::SetPlayMode(bool loop, bool pingpong)
{
    m_impl->loop = loop;
    m_impl->pingpong = pingpong;
}

cImage& cSpriteAnime::GetImage()
{
    impl& s = *m_impl.Get();
    const int32_t count = int32_t(s.frames.frames.size());
    if (count == 0) {
        return EmptyImage();
    }
    // A single frame needs no timing.
    if (count == 1) {
        return s.frames.frames[0];
    }
    const uint32_t elapsed = s.stopwatch.GetElapsed();
    const int32_t frame = s.frames.fps != 0 ? s.FrameAtRate(elapsed, count) : s.FrameByDelay(elapsed, count);
    return s.frames.frames[size_t(frame)];
}
