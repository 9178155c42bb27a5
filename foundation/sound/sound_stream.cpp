#include "foundation/sound/sound_stream.h"

#include "foundation/api_event.h"
#include "foundation/buf.h"
#include "foundation/save.h"
#include "foundation/sound/direct_sound.h"
#include "foundation/sound/sound_loader.h"
#include "foundation/str_util.h"
#include "foundation/stream.h"
#include "foundation/whole_file.h"
#include "platform/media/clock.h"
#include "platform/system/event.h"

#include <atomic>
#include <memory>
#include <string>
#include <system_error>
#include <thread>

namespace {

constexpr uint32_t kMaxVolume = 100;
constexpr uint32_t kFullScale = kMaxVolume * kMaxVolume;
constexpr uint32_t kBits = 16;
constexpr uint32_t kRefillPauseMs = 10;

// Values above 100, compared unsigned (so every negative one too), become 100.
uint32_t ClampVolume(uint32_t volume)
{
    return volume > kMaxVolume ? kMaxVolume : volume;
}

}  // namespace

// Everything the worker touches. The worker holds its own share, so when a stop gives up
// waiting for it, the decoder, buffer and events it may still use stay alive until it ends.
// The volume and fade fields are written by both threads; each is read and written whole and
// the last write wins.
struct cStreamShared {
    cSoundLoader decoder;  // only the worker reads it while it runs
    cDirectSoundBuf buffer;
    cAPI_Event stop;
    platform::Event ended{true, false};

    std::atomic<uint32_t> masterVolume{kMaxVolume};
    std::atomic<int32_t> scriptVolume{kMaxVolume};
    std::atomic<int32_t> fadeStartVolume{kMaxVolume};
    std::atomic<bool> ducked{false};
    std::atomic<uint32_t> fadeClock{platform::TimeGetTime()};  // millisecond count at the start
    std::atomic<int32_t> fadeDuration{0};                      // 0: no fade running
    std::atomic<int32_t> fadeTarget{0};
    std::atomic<bool> stopAfterFade{false};
    // Whether the sound goes on from its loop start at its end; the worker hands it to the
    // decoder before each refill, so a restored game can change it while the sound plays.
    std::atomic<bool> loop{false};

    cStreamShared() { stop.Create(true, false, nullptr); }

    void ApplyVolume()
    {
        uint32_t v = masterVolume.load() * static_cast<uint32_t>(scriptVolume.load());
        if (ducked.load()) {
            v >>= 1;
        }
        buffer.SetVolume(static_cast<int32_t>(v), kFullScale);
    }

    void SetVolume(int32_t volume)
    {
        scriptVolume = static_cast<int32_t>(ClampVolume(static_cast<uint32_t>(volume)));
        fadeDuration = 0;
        ApplyVolume();
    }

    void StartFade(int32_t target, int32_t ms, bool stopAtEnd)
    {
        fadeStartVolume = scriptVolume.load();
        fadeTarget = target;
        stopAfterFade = stopAtEnd;
        fadeClock = platform::TimeGetTime();
        fadeDuration = ms;
    }

    // Decodes into the region; past the end of a sound that does not loop it is silence.
    bool Fill(uint32_t offset, uint32_t bytes)
    {
        if (bytes == 0) {
            return true;
        }
        void* part1 = nullptr;
        void* part2 = nullptr;
        uint32_t length1 = 0;
        uint32_t length2 = 0;
        if (!buffer.Lock(offset, bytes, part1, length1, part2, length2)) {
            buffer.Unlock(part1, length1, part2, length2);
            return false;
        }
        decoder.Read(part1, length1);
        if (part2) {
            decoder.Read(part2, length2);
        }
        buffer.Unlock(part1, length1, part2, length2);
        return true;
    }

    // One step of a running fade; false when a fade-out has ended.
    bool StepFade()
    {
        const int32_t duration = fadeDuration.load();
        if (duration == 0) {
            return true;
        }
        const uint32_t t = platform::TimeGetTime() - fadeClock.load();
        if (int64_t(t) < duration) {
            const int64_t from = fadeStartVolume.load();
            const int64_t to = fadeTarget.load();
            scriptVolume = static_cast<int32_t>((to - from) * t / duration + from);
            ApplyVolume();
            return true;
        }
        fadeDuration = 0;
        if (stopAfterFade.load()) {
            return false;
        }
        SetVolume(fadeTarget.load());
        return true;
    }

    void Run()
    {
        if (buffer.Play(true)) {
            platform::Event& stopEvent = *stop.GetHandle();
            // As if the second half had played last: the first round, which finds the first
            // half playing, fills the second.
            bool lastHalfFirst = false;
            while (!stopEvent.Wait(cSoundStream::kWakeMs)) {
                if (!StepFade()) {
                    break;
                }
                uint32_t play = 0;
                uint32_t write = 0;
                if (!buffer.GetPosition(play, write)) {
                    break;
                }
                const bool firstPlaying = play < cSoundStream::kHalfBytes;
                if (firstPlaying == lastHalfFirst) {
                    continue;
                }
                lastHalfFirst = firstPlaying;
                decoder.SetLoop(loop.load());
                if (!Fill(firstPlaying ? cSoundStream::kHalfBytes : 0, cSoundStream::kHalfBytes)) {
                    break;
                }
                // The pause a stop can cut short.
                if (stopEvent.Wait(kRefillPauseMs)) {
                    break;
                }
            }
        }
        buffer.Stop();
        ended.Set();
    }
};

class cSoundStream::impl {
public:
    ~impl() { Stop(); }

    bool Play(const char* newName, bool newLoop)
    {
        Stop();
        name = newName ? newName : "";
        cBuf file;
        if (!LoadWholeFile(file, name.c_str())) {
            return false;
        }
        cStream bytes(file.GetData(), file.GetSize());
        shared->decoder.Open(bytes);  // keeps its own copy of the bytes
        if (!shared->buffer.Create(static_cast<uint32_t>(shared->decoder.GetChannels()), kBits,
                                   static_cast<uint32_t>(shared->decoder.GetRate()), kBufferBytes) ||
            !shared->Fill(0, kHalfBytes)) {
            return false;
        }
        shared->loop = newLoop;
        shared->fadeDuration = 0;
        shared->scriptVolume = kMaxVolume;
        shared->fadeStartVolume = kMaxVolume;
        shared->ducked = false;
        shared->ApplyVolume();

        shared->stop.Reset();
        shared->ended.Reset();
        try {
            worker = std::thread([keep = shared] { keep->Run(); });
        } catch (const std::system_error&) {
            return false;
        }
        return true;
    }

    void Stop()
    {
        if (worker.joinable()) {
            shared->stop.Set();
            if (shared->ended.Wait(kStopWaitMs)) {
                worker.join();
            } else {
                // Left to end by itself with its own share; this stream carries on with fresh
                // state and the same master volume.
                worker.detach();
                auto fresh = std::make_shared<cStreamShared>();
                fresh->masterVolume = shared->masterVolume.load();
                shared = std::move(fresh);
            }
        }
        name.clear();
        shared->decoder.Close();
        shared->fadeDuration = 0;
    }

    void FadeOut(int32_t ms)
    {
        if (ms == 0) {
            Stop();
        }
        name.clear();  // a save made during the fade stores no sound
        shared->StartFade(0, ms, true);
    }

    void Fade(int32_t volume, int32_t ms)
    {
        if (ms == 0) {
            shared->SetVolume(volume);
            return;
        }
        shared->StartFade(static_cast<int32_t>(ClampVolume(static_cast<uint32_t>(volume))), ms, false);
    }

    void Serialize(cSave& node, bool loading)
    {
        if (!loading) {
            std::string savedName = name;
            int32_t volume = shared->fadeDuration.load() != 0 ? shared->fadeTarget.load()
                                                               : shared->scriptVolume.load();
            int32_t savedLoop = shared->loop.load() ? 1 : 0;
            node.SerializeString("Name", savedName);
            node.SerializeInt("Volume", volume);
            node.SerializeInt("Loop", savedLoop);
            return;
        }
        std::string savedName;
        node.SerializeString("Name", savedName);
        if (savedName.empty()) {
            Stop();
            return;
        }
        int32_t volume = 0;
        int32_t savedLoop = 0;
        node.SerializeInt("Volume", volume);
        node.SerializeInt("Loop", savedLoop);
        if (!StrEqualNoCase(savedName, name)) {
            Play(savedName.c_str(), savedLoop != 0);
        }
        shared->loop = savedLoop != 0;
        shared->SetVolume(volume);
    }

    std::string name;  // empty when no sound is playing
    std::shared_ptr<cStreamShared> shared = std::make_shared<cStreamShared>();
    std::thread worker;  // joinable from Play to the Stop that ends it
};

cSoundStream::cSoundStream() : m_impl(new impl) {}

cSoundStream::~cSoundStream() = default;

bool cSoundStream::Play(const char* name, bool loop)
{
    return m_impl->Play(name, loop);
}

void cSoundStream::Stop()
{
    m_impl->Stop();
}

void cSoundStream::FadeOut(int32_t ms)
{
    m_impl->FadeOut(ms);
}

void cSoundStream::Fade(int32_t volume, int32_t ms)
{
    m_impl->Fade(volume, ms);
}

void cSoundStream::SetMasterVolume(uint32_t volume)
{
    m_impl->shared->masterVolume = ClampVolume(volume);
    m_impl->shared->ApplyVolume();
}

void cSoundStream::SetVolume(int32_t volume)
{
    m_impl->shared->SetVolume(volume);
}

void cSoundStream::SetDucked(bool ducked)
{
    m_impl->shared->ducked = ducked;
    m_impl->shared->ApplyVolume();
}

void cSoundStream::Serialize(cSave& node, bool loading)
{
    m_impl->Serialize(node, loading);
}
