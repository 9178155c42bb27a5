// The sound path against its real-time budget. Each mixing run renders one second of output,
// so "x_realtime" is how many seconds of audio one second of processor time mixes (the budget
// is 1: below it the output would break up); the decode runs report seconds of audio decoded
// per second in the same way.
#include "foundation/sound/mixer.h"
#include "foundation/sound/sound_loader.h"
#include "foundation/stream.h"
#include "tools/oggfixtures/ogg_fixtures.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr uint32_t kSecond = 44100;
constexpr uint32_t kRenderFrames = 1024;  // what the device asks for per call

// n looping one-second voices; odd ones are 22050 Hz mono, so rate conversion is in the mix.
void MixVoices(benchmark::State& state, bool convert)
{
    const auto n = static_cast<uint32_t>(state.range(0));
    cMixer mixer;
    std::vector<std::shared_ptr<cMixer::cVoice>> voices;
    for (uint32_t i = 0; i < n; ++i) {
        const bool half = convert && i % 2 == 1;
        const uint32_t rate = half ? 22050 : 44100;
        const uint32_t channels = half ? 1 : 2;
        const std::vector<int16_t> pcm = ogg_fixtures::Tone(220.0 * (i + 1), rate, channels, rate, 6000);
        auto voice = mixer.CreateVoice(channels, 16, rate, static_cast<uint32_t>(pcm.size() * 2));
        void* p1 = nullptr;
        void* p2 = nullptr;
        uint32_t n1 = 0;
        uint32_t n2 = 0;
        voice->Lock(0, voice->GetSize(), p1, n1, p2, n2);
        std::memcpy(p1, pcm.data(), n1);
        voice->SetVolume(-600);
        voice->Play(true);
        voices.push_back(voice);
    }
    std::vector<int16_t> out(kRenderFrames * 2);
    for (auto _ : state) {
        for (uint32_t done = 0; done < kSecond; done += kRenderFrames) {
            mixer.Mix(out.data(), std::min(kRenderFrames, kSecond - done));
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["x_realtime"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_MixSameRate(benchmark::State& state)
{
    MixVoices(state, false);
}
BENCHMARK(BM_MixSameRate)->Arg(1)->Arg(4)->Arg(8);

void BM_MixWithRateConversion(benchmark::State& state)
{
    MixVoices(state, true);
}
BENCHMARK(BM_MixWithRateConversion)->Arg(1)->Arg(4)->Arg(8);

void BM_DecodeVorbis(benchmark::State& state)
{
    // Ten seconds of a chord, stereo at 44100 Hz.
    std::vector<int16_t> pcm(size_t(kSecond) * 10 * 2, 0);
    for (double freq : {261.6, 329.6, 392.0}) {
        const std::vector<int16_t> tone = ogg_fixtures::Tone(freq, kSecond, 2, kSecond * 10, 6000);
        for (size_t i = 0; i < pcm.size(); ++i) {
            pcm[i] = static_cast<int16_t>(pcm[i] + tone[i]);
        }
    }
    std::vector<uint8_t> file = ogg_fixtures::EncodeOgg(pcm, 2, kSecond);
    std::vector<uint8_t> decoded(kSecond * 4 / 2);  // half a second: one stream refill
    for (auto _ : state) {
        cStream bytes(file.data(), static_cast<uint32_t>(file.size()));
        cSoundLoader loader;
        loader.Open(bytes);
        while (loader.Read(decoded.data(), static_cast<uint32_t>(decoded.size()))) {
        }
        benchmark::DoNotOptimize(decoded.data());
    }
    state.counters["x_realtime"] = benchmark::Counter(double(state.iterations()) * 10, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DecodeVorbis)->Unit(benchmark::kMillisecond);

}  // namespace
