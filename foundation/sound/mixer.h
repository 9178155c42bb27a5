#pragma once
#include "foundation/buf.h"

#include <cstdint>
#include <memory>

// The software mixer behind every sound buffer. A voice is a byte ring of 16-bit signed
// little-endian PCM, mono or stereo at any rate from kMinRate to kMaxRate, with a play cursor, a
// loop flag and a volume in millibels; Mix adds every playing voice into 44100 Hz stereo,
// converting other rates by linear interpolation.
//
// One short lock guards the voice list and every voice's cursor, state and volume; Mix holds it
// for at most kChunkFrames frames at a time and no caller ever waits on anything else while
// holding it. The ring bytes are outside it: their owner writes through Lock while the mixer
// reads, each keeping to the region the other is not using (a streaming owner refills the half
// that is not playing).
class cMixer {
public:
    static constexpr uint32_t kRate = 44100;
    static constexpr uint32_t kMinRate = 100;
    static constexpr uint32_t kMaxRate = 200000;
    static constexpr uint32_t kMaxBytes = 0x0FFFFFFF;
    static constexpr int32_t kSilence = -10000;  // millibels
    static constexpr int32_t kUnityGain = 65536;  // gains are 16.16 fixed point
    static constexpr uint32_t kChunkFrames = 512;

    class cVoice;
    struct cCore;

    cMixer();
    ~cMixer();
    cMixer(const cMixer&) = delete;
    cMixer& operator=(const cMixer&) = delete;

    // A stopped voice at full volume with a zeroed ring and its cursor at 0; null for a format
    // the mixer cannot play: other than one or two channels or 16 bits, a rate outside the range,
    // fewer bytes than one frame or more than kMaxBytes. A voice may outlive its mixer; it is
    // then never mixed again.
    std::shared_ptr<cVoice> CreateVoice(uint32_t channels, uint32_t bits, uint32_t rate,
                                        uint32_t bytes);

    // Output frames the device takes per render call: each write cursor runs that far ahead of
    // its play cursor.
    void SetPeriod(uint32_t frames);

    // Writes frames stereo frames at out: the sum of every playing voice, clipped to 16 bits.
    void Mix(int16_t* out, uint32_t frames);

    // 10^(mB/2000) in 16.16 fixed point; 0 at kSilence and below, kUnityGain at 0 and above.
    static int32_t GainFromMillibels(int32_t millibels);

private:
    std::shared_ptr<cCore> core;
};

class cMixer::cVoice {
public:
    cVoice(std::shared_ptr<cCore> core, uint32_t channels, uint32_t rate, uint32_t bytes);
    ~cVoice();
    cVoice(const cVoice&) = delete;
    cVoice& operator=(const cVoice&) = delete;

    // The ring's bytes from offset on, wrapping at its end: part2 is null with length 0 unless
    // the region wraps. False for an offset outside the ring or a length of 0 or over its size.
    // The pointers stay valid for the voice's life.
    bool Lock(uint32_t offset, uint32_t bytes, void*& part1, uint32_t& length1, void*& part2,
              uint32_t& length2);
    // Starts (or, while playing, only changes the loop flag) from the play cursor. A voice that
    // does not loop stops at the end of its ring with its cursor back at 0.
    void Play(bool loop);
    void Stop();  // the cursor stays
    // Byte offsets in the ring: the frame the mixer reads next, and the first byte the output
    // has not yet taken.
    void GetPosition(uint32_t& play, uint32_t& write) const;
    void SetVolume(int32_t millibels);  // clamped to kSilence..0
    int32_t GetVolume() const;
    bool IsPlaying() const;
    bool IsLooping() const;
    uint32_t GetChannels() const { return channels; }
    uint32_t GetRate() const { return rate; }
    uint32_t GetSize() const { return ring.GetSize(); }

    // Adds the next frames of this voice into acc (stereo pairs). The caller holds the lock.
    void MixInto(int32_t* acc, uint32_t frames);

private:
    void MixRun(int32_t* acc, uint32_t frames);

    const std::shared_ptr<cCore> core;
    const uint32_t channels;
    const uint32_t rate;
    const uint32_t frameCount;
    const uint64_t step;  // source frames per output frame, 32.32 fixed point
    cBuf ring;
    uint64_t position = 0;  // source frame, 32.32 fixed point
    bool playing = false;
    bool looping = false;
    int32_t millibels = 0;
    int32_t gain = kUnityGain;
};
