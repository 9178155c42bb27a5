#pragma once
#include "platform/audio_device.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Test material for the sound classes: tones of known frequencies, Ogg Vorbis files encoded here
// with libvorbisenc, and an output that the test pulls by hand.
namespace sound_fixtures {

// Interleaved 16-bit samples: a sine of freq Hz at amplitude peak, frames frames long, the same
// on every channel. phaseFrame numbers the first frame, so pieces join without a click.
std::vector<int16_t> Tone(double freq, uint32_t rate, uint32_t channels, uint32_t frames,
                          int16_t peak, uint32_t phaseFrame = 0);

// Frequency of the dominant tone on one channel of interleaved samples, from the mean spacing
// of its rising zero crossings (0 when there are fewer than two).
double MeasureFrequency(const int16_t* samples, uint32_t frames, uint32_t channels, uint32_t rate,
                        uint32_t channel = 0);

// Root mean square of one channel.
double MeasureRms(const int16_t* samples, uint32_t frames, uint32_t channels, uint32_t channel = 0);

using Tags = std::vector<std::pair<std::string, std::string>>;

// A complete Ogg Vorbis file of the given PCM, at high quality, with the comment tags given.
std::vector<uint8_t> EncodeOgg(const std::vector<int16_t>& pcm, uint32_t channels, uint32_t rate,
                               const Tags& tags = {});

// Rewrites the granule position of the file's last page (the total length vorbisfile reports)
// and its checksum.
void SetLastGranule(std::vector<uint8_t>& ogg, int64_t granule);

// Three seconds of 44100 Hz stereo: 440 Hz, then 880 Hz, then 1320 Hz, one second each.
std::vector<int16_t> ThreeTones();

// The output as a test drives it: Open and Close record the render callback, Pull asks it for
// frames. Installs itself for its lifetime.
class PullOutput final : public platform::AudioHook {
public:
    explicit PullOutput(bool available = true);
    ~PullOutput();
    bool Open(platform::AudioRender render, void* context) override;
    void Close() override;
    bool IsOpen() const { return render != nullptr; }
    // frames stereo frames from the mixer (silence when nothing is open).
    std::vector<int16_t> Pull(uint32_t frames);

private:
    bool available;
    platform::AudioRender render = nullptr;
    void* context = nullptr;
};

// The sound device open on a PullOutput for the object's lifetime.
class OpenDevice {
public:
    OpenDevice();
    ~OpenDevice();
    std::vector<int16_t> Pull(uint32_t frames) { return output.Pull(frames); }
    // Pulls frames in steps of 50 ms, each after 50 ms of real time, as a sound card would.
    std::vector<int16_t> PlayFor(uint32_t frames);

private:
    PullOutput output;
};

}  // namespace sound_fixtures
