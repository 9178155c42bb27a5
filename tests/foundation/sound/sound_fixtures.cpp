/*
 * Test helpers for the sound code: measures over interleaved 16-bit samples, a PullOutput that
 * registers itself as the platform audio hook and hands frames out only when a test pulls them,
 * and OpenDevice, which opens cDirectSound on that output for its lifetime. OpenDevice closes any
 * device that was already open and reopens it afterwards. Put writes fixture files into the test
 * game, and Decode runs bytes through cSoundLoader to get reference samples.
 */
#include "foundation/sound/sound_fixtures.h"

#include "foundation/sound/direct_sound.h"
#include "foundation/sound/sound_loader.h"
#include "foundation/stream.h"
#include "foundation/test_game.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <thread>

namespace sound_fixtures {

namespace {

constexpr uintptr_t kWindow = 1;

}  // namespace

double MeasureFrequency(const int16_t* samples, uint32_t frames, uint32_t channels, uint32_t rate,
                        uint32_t channel)
{
    double first = -1;
    double last = -1;
    uint32_t crossings = 0;
    for (uint32_t i = 1; i < frames; ++i) {
        const double a = samples[size_t(i - 1) * channels + channel];
        const double b = samples[size_t(i) * channels + channel];
        if (a < 0 && b >= 0) {
            // Linear interpolation places the crossing between frames: a = -100, b = 300 gives i -
            // 1 + 0.25.
            const double at = (i - 1) + (-a) / (b - a);  // interpolated crossing
            if (first < 0) {
                first = at;
            }
            last = at;
            ++crossings;
        }
    }
    if (crossings < 2) {
        return 0;
    }
    // Crossings minus one whole periods span last - first frames: 10 crossings 900 frames apart at
    // 44100 Hz give 9 × 44100 / 900 = 441 Hz.
    return (crossings - 1) * double(rate) / (last - first);
}

double MeasureRms(const int16_t* samples, uint32_t frames, uint32_t channels, uint32_t channel)
{
    // Guards the division below.
    if (frames == 0) {
        return 0;
    }
    double sum = 0;
    for (uint32_t i = 0; i < frames; ++i) {
        const double v = samples[size_t(i) * channels + channel];
        sum += v * v;
    }
    return std::sqrt(sum / frames);
}

PullOutput::PullOutput(bool available) : available(available)
{
    // From here device opens reach Open on this object; the destructor unregisters it.
    platform::SetAudioHook(this);
}

PullOutput::~PullOutput()
{
    platform::SetAudioHook(nullptr);
}

bool PullOutput::Open(platform::AudioRender r, void* c)
{
    // Returns false so that the device open fails.
    if (!available) {
        return false;
    }
    render = r;
    context = c;
    return true;
}

void PullOutput::Close()
{
    render = nullptr;
    context = nullptr;
}

std::vector<int16_t> PullOutput::Pull(uint32_t frames)
{
    // Zero-filled, so a pull with no render callback returns silence.
    std::vector<int16_t> out(size_t(frames) * platform::kAudioChannels);
    if (render) {
        render(context, out.data(), frames);
    }
    return out;
}

OpenDevice::SetAside::SetAside() : wasOpen(cDirectSound::Instance().IsOpen())
{
    // Only a device that was open is closed, and only then is it reopened in the destructor.
    if (wasOpen) {
        cDirectSound::Instance().Close(kWindow);
    }
}

OpenDevice::SetAside::~SetAside()
{
    if (wasOpen) {
        cDirectSound::Instance().Open(kWindow);
    }
}

OpenDevice::OpenDevice()
{
    // By now setAside has closed any earlier device and output has installed itself, so this open
    // lands on the PullOutput.
    EXPECT_TRUE(cDirectSound::Instance().Open(kWindow));
}

OpenDevice::~OpenDevice()
{
    // Members go after this: output unregisters first, then setAside reopens the earlier device.
    cDirectSound::Instance().Close(kWindow);
}

std::vector<int16_t> OpenDevice::PlayFor(uint32_t frames)
{
    // 2205 frames is 50 ms at 44100 Hz, so 8820 frames take four steps.
    constexpr uint32_t kStep = 2205;
    std::vector<int16_t> out;
    out.reserve(size_t(frames) * 2);
    for (uint32_t done = 0; done < frames; done += kStep) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const std::vector<int16_t> part = output.Pull(std::min(kStep, frames - done));
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

std::string Put(std::string_view relative, std::string_view bytes)
{
    TestGame::Get().Write(relative, bytes);
    return TestGame::Get().Name(relative);
}

std::string Put(std::string_view relative, const std::vector<uint8_t>& bytes)
{
    return Put(relative, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::vector<int16_t> Decode(const std::vector<uint8_t>& bytes)
{
    std::vector<uint8_t> copy = bytes;
    cStream stream(copy.data(), uint32_t(copy.size()));
    cSoundLoader loader;
    EXPECT_TRUE(loader.Open(stream));
    // GetSize is in bytes, so halving it gives the count of int16 samples.
    std::vector<int16_t> pcm(loader.GetSize() / 2);
    loader.Read(pcm.data(), loader.GetSize());
    return pcm;
}

}  // namespace sound_fixtures
