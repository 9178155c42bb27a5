/*
 * Implements the software mixer. Each voice adds its address to a shared core's list when it is
 * created and removes it when it is destroyed. Mix walks that list under the core's mutex in
 * chunks, adds each playing voice into a 32-bit stereo accumulator, and then clips the sum to 16
 * bits. Each voice keeps a 32.32 fixed-point source cursor that advances by a per-voice step. It
 * copies samples directly at kRate and interpolates linearly at any other rate. The mixer and
 * every voice share the core, so a voice can outlive the mixer.
 */
#include "foundation/sound/mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <vector>

// Shared by the mixer and every voice it creates. lock guards the voice list, the period, and each
// voice's cursor, flags and volume.
struct cMixer::cCore {
    std::mutex lock;
    std::vector<cVoice*> voices;
    uint32_t period = 0;
};

namespace {

// Exactly one source frame per output frame in 32.32 fixed point. Voices at kRate get this step
// and take the path without interpolation.
constexpr uint64_t kUnityStep = uint64_t(1) << 32;

int16_t Clip(int32_t v)
{
    return static_cast<int16_t>(std::clamp(v, -32768, 32767));
}

}  // namespace

cMixer::cMixer() : core(std::make_shared<cCore>()) {}

cMixer::~cMixer()
{
    // Once the list is empty, no later Mix can reach a voice. Voices still alive keep the core
    // through their own pointer, and their later erase finds nothing.
    std::lock_guard guard(core->lock);
    core->voices.clear();
}

std::shared_ptr<cMixer::cVoice> cMixer::CreateVoice(uint32_t channels, uint32_t bits, uint32_t rate,
                                                    uint32_t bytes)
{
    // bytes must hold at least one frame: 2 bytes for mono, 4 for stereo.
    if ((channels != 1 && channels != 2) || bits != 16 || rate < kMinRate || rate > kMaxRate ||
        bytes < channels * 2 || bytes > kMaxBytes) {
        return nullptr;
    }
    auto voice = std::make_shared<cVoice>(core, channels, rate, bytes);
    // A ring that did not come out at the requested size is refused before the voice is ever
    // listed.
    if (voice->GetSize() != bytes) {
        return nullptr;
    }
    // Registered under the lock. From here Mix visits the voice, but it adds nothing until Play.
    std::lock_guard guard(core->lock);
    core->voices.push_back(voice.get());
    return voice;
}

void cMixer::SetPeriod(uint32_t frames)
{
    std::lock_guard guard(core->lock);
    core->period = frames;
}

void cMixer::Mix(int16_t* out, uint32_t frames)
{
    // Room for kChunkFrames stereo frames. int32 lets several voices sum past 16 bits before the
    // single clip at the end.
    int32_t acc[kChunkFrames * 2];
    while (frames > 0) {
        const uint32_t n = std::min(frames, kChunkFrames);
        std::memset(acc, 0, sizeof(int32_t) * n * 2);
        {
            // The lock is taken once per chunk, so a voice call from elsewhere waits for at most
            // one chunk of mixing.
            std::lock_guard guard(core->lock);
            for (cVoice* voice : core->voices) {
                voice->MixInto(acc, n);
            }
        }
        for (uint32_t i = 0; i < n * 2; ++i) {
            out[i] = Clip(acc[i]);
        }
        out += n * 2;
        frames -= n;
    }
}

// For -2000 mB the result is 65536 × 10^-1 = 6553.6, rounded to 6554. At kSilence the result is 0,
// which lets MixRun skip reading samples.
int32_t cMixer::GainFromMillibels(int32_t millibels)
{
    if (millibels <= kSilence) {
        return 0;
    }
    if (millibels >= 0) {
        return kUnityGain;
    }
    return static_cast<int32_t>(std::lround(kUnityGain * std::pow(10.0, millibels / 2000.0)));
}

// step is rate / kRate in 32.32: a 22050 Hz voice gets (22050 << 32) / 44100 = 2^31, half a source
// frame per output frame. frameCount drops any trailing bytes that do not fill a frame.
cMixer::cVoice::cVoice(std::shared_ptr<cCore> core, uint32_t channels, uint32_t rate, uint32_t bytes)
    : core(std::move(core)),
      channels(channels),
      rate(rate),
      frameCount(bytes / (channels * 2)),
      step((uint64_t(rate) << 32) / kRate),
      ring(bytes)
{
}

// Erasing under the lock makes destruction wait for any Mix in progress, so Mix never touches a
// freed voice.
cMixer::cVoice::~cVoice()
{
    std::lock_guard guard(core->lock);
    std::erase(core->voices, this);
}

// Takes no lock because it only computes pointers into the ring. For example, size 1000, offset
// 800 and bytes 400 give 200 bytes at 800 and 200 at 0.
bool cMixer::cVoice::Lock(uint32_t offset, uint32_t bytes, void*& part1, uint32_t& length1,
                          void*& part2, uint32_t& length2)
{
    const uint32_t size = ring.GetSize();
    if (offset >= size || bytes == 0 || bytes > size) {
        return false;
    }
    auto* base = static_cast<uint8_t*>(ring.GetData());
    part1 = base + offset;
    length1 = std::min(bytes, size - offset);
    length2 = bytes - length1;
    part2 = length2 != 0 ? base : nullptr;
    return true;
}

void cMixer::cVoice::Play(bool loop)
{
    std::lock_guard guard(core->lock);
    playing = true;
    looping = loop;
}

void cMixer::cVoice::Stop()
{
    std::lock_guard guard(core->lock);
    playing = false;
}

void cMixer::cVoice::GetPosition(uint32_t& play, uint32_t& write) const
{
    std::lock_guard guard(core->lock);
    const uint64_t frame = position >> 32;
    // The frames the output takes in one call, in this voice's rate, rounded up.
    const uint64_t lead = (uint64_t(core->period) * rate + kRate - 1) / kRate;
    play = static_cast<uint32_t>(frame * channels * 2);
    // For period 441 and a 22050 Hz voice, lead is 220.5 rounded up to 221 frames. The modulo
    // keeps the write offset inside the ring.
    write = static_cast<uint32_t>((frame + lead) % frameCount * channels * 2);
}

void cMixer::cVoice::SetVolume(int32_t value)
{
    std::lock_guard guard(core->lock);
    // Clamped here, so GetVolume returns exactly the value that is applied.
    millibels = std::clamp(value, kSilence, 0);
    gain = GainFromMillibels(millibels);
}

int32_t cMixer::cVoice::GetVolume() const
{
    std::lock_guard guard(core->lock);
    return millibels;
}

bool cMixer::cVoice::IsPlaying() const
{
    std::lock_guard guard(core->lock);
    return playing;
}

bool cMixer::cVoice::IsLooping() const
{
    std::lock_guard guard(core->lock);
    return looping;
}

void cMixer::cVoice::MixInto(int32_t* acc, uint32_t frames)
{
    // One past the last source frame, in cursor units.
    const uint64_t end = uint64_t(frameCount) << 32;
    while (frames > 0 && playing) {
        // Output frames until the cursor passes the last source frame.
        const uint64_t left = (end - position + step - 1) / step;
        const uint32_t run = static_cast<uint32_t>(std::min<uint64_t>(frames, left));
        MixRun(acc, run);
        acc += run * 2;
        frames -= run;
        // The modulo keeps the overshoot past the end, so a resampled loop stays in phase. For
        // example, frameCount 100 with the cursor at 100.5 wraps to 0.5.
        if (position >= end) {
            if (looping) {
                position %= end;
            } else {
                // A one-shot voice ends stopped and rewound, which ends the loop; the next Play
                // starts at frame 0.
                playing = false;
                position = 0;
            }
        }
    }
}

void cMixer::cVoice::MixRun(int32_t* acc, uint32_t frames)
{
    // A silent voice still advances, so it stays in time with whatever fills its ring.
    if (gain == 0) {
        position += step * frames;
        return;
    }
    const auto* samples = static_cast<const int16_t*>(ring.GetData());
    const int32_t g = gain;
    // Products fit in int32 because gain never exceeds kUnityGain: 32767 × 65536 is below 2^31.
    if (step == kUnityStep) {
        const int16_t* p = samples + (position >> 32) * channels;
        if (channels == 2) {
            for (uint32_t i = 0; i < frames * 2; ++i) {
                acc[i] += (p[i] * g) >> 16;
            }
        } else {
            // A mono sample goes to both left and right.
            for (uint32_t i = 0; i < frames; ++i) {
                const int32_t v = (p[i] * g) >> 16;
                acc[i * 2] += v;
                acc[i * 2 + 1] += v;
            }
        }
        position += uint64_t(frames) << 32;
        return;
    }
    // Linear interpolation between a frame and the next one; past the last frame the next one
    // is the first when looping, else the last frame again.
    const uint64_t last = frameCount - 1;
    for (uint32_t i = 0; i < frames; ++i) {
        const uint64_t index = position >> 32;
        const uint64_t next = index < last ? index + 1 : (looping ? 0 : last);
        // For a cursor at x.5, f is 2^31 >> 17 = 16384.
        const int32_t f = static_cast<int32_t>((position >> 17) & 0x7FFF);  // 15-bit fraction
        const int16_t* a = samples + index * channels;
        const int16_t* b = samples + next * channels;
        // (b - a) × f fits in int32, since at most 65535 × 32767 is below 2^31.
        const int32_t left = a[0] + (((b[0] - a[0]) * f) >> 15);
        const int32_t right = channels == 2 ? a[1] + (((b[1] - a[1]) * f) >> 15) : left;
        acc[i * 2] += (left * g) >> 16;
        acc[i * 2 + 1] += (right * g) >> 16;
        position += step;
    }
}
