#pragma once
#include "platform/media/audio_device.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Test material for the sound classes: measures of tones, and an output that the test pulls by
// hand. The sounds themselves come from tools/oggfixtures.
namespace sound_fixtures {

// Writes a file into the test game's data folder; returns its logical name.
std::string Put(std::string_view relative, std::string_view bytes);
std::string Put(std::string_view relative, const std::vector<uint8_t>& bytes);

// The whole of an Ogg Vorbis file decoded by the engine's loader.
std::vector<int16_t> Decode(const std::vector<uint8_t>& bytes);

// Frequency of the dominant tone on one channel of interleaved samples, from the mean spacing
// of its rising zero crossings (0 when there are fewer than two).
double MeasureFrequency(const int16_t* samples, uint32_t frames, uint32_t channels, uint32_t rate,
                        uint32_t channel = 0);

// Root mean square of one channel.
double MeasureRms(const int16_t* samples, uint32_t frames, uint32_t channels, uint32_t channel = 0);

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

// The sound device open on a PullOutput for the object's lifetime. A device open already (the
// main window's) is closed first, and opened again on the real output afterwards.
class OpenDevice {
public:
    OpenDevice();
    ~OpenDevice();
    std::vector<int16_t> Pull(uint32_t frames) { return output.Pull(frames); }
    // Pulls frames in steps of 50 ms, each after 50 ms of real time, as a sound card would.
    std::vector<int16_t> PlayFor(uint32_t frames);

private:
    // Closes the device when it is open, and opens it again when it goes.
    class SetAside {
    public:
        SetAside();
        ~SetAside();

    private:
        bool wasOpen;
    };

    SetAside setAside;  // before the output: the device is closed before the output stands in
    PullOutput output;
};

}  // namespace sound_fixtures
