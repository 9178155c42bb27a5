#include "platform/media/audio_device.h"

#include "environment_variable.h"
#include "fresh_process_test.h"
#include "platform/media/joystick.h"
#include "platform/media/sdl_start.h"
#include "platform/system/event.h"
#include "socket_stand_in.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include <unistd.h>

namespace {

// Renders a running count on both channels, so every frame the output took can be checked.
struct Counter {
    std::atomic<uint32_t> frames{0};
    uint32_t wanted = 0;
    platform::Event reached{true, false};

    static void Render(void* context, int16_t* out, uint32_t n)
    {
        auto* self = static_cast<Counter*>(context);
        const uint32_t start = self->frames.load();
        for (uint32_t i = 0; i < n; ++i) {
            out[i * 2] = static_cast<int16_t>(start + i);
            out[i * 2 + 1] = static_cast<int16_t>(~(start + i));
        }
        if (self->frames.fetch_add(n) + n >= self->wanted) {
            self->reached.Set();
        }
    }
};

TEST(AudioDevice, DummyDriverPullsFramesAndOneOutputIsOpenAtATime)
{
    const EnvironmentVariable driver("SDL_AUDIODRIVER", "dummy");
    Counter counter;
    counter.wanted = 1;
    uint32_t period = 0;
    ASSERT_TRUE(platform::OpenAudio(Counter::Render, &counter, period));
    EXPECT_GT(period, 0u);
    uint32_t again = 0;
    EXPECT_FALSE(platform::OpenAudio(Counter::Render, &counter, again));
    EXPECT_TRUE(counter.reached.Wait(10000));
    platform::CloseAudio();
    ASSERT_TRUE(platform::OpenAudio(Counter::Render, &counter, period));  // closed means free again
    platform::CloseAudio();
}

TEST(AudioDevice, DiskDriverWritesTheRenderedFrames)
{
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("vv_audio_" + std::to_string(getpid()) + ".raw");
    const EnvironmentVariable driver("SDL_AUDIODRIVER", "disk");
    const EnvironmentVariable output("SDL_DISKAUDIOFILE", file.c_str());
    const EnvironmentVariable delay("SDL_DISKAUDIODELAY", "0");
    Counter counter;
    counter.wanted = 8192;
    uint32_t period = 0;
    ASSERT_TRUE(platform::OpenAudio(Counter::Render, &counter, period));
    EXPECT_TRUE(counter.reached.Wait(10000));
    platform::CloseAudio();
    const uint32_t rendered = counter.frames.load();
    ASSERT_GE(rendered, counter.wanted);

    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(file);
    ASSERT_EQ(bytes.size() % 4, 0u);
    std::vector<int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), bytes.size());
    // A rendered frame is never silent: its right channel is the left one's complement.
    const size_t frames = samples.size() / 2;
    const auto silent = [&](size_t frame) { return samples[frame * 2] == 0 && samples[frame * 2 + 1] == 0; };
    // The device writes silence until it is unpaused; the rendered frames follow it. Closing
    // pauses the device first, so its thread may write one more period, of silence, after them.
    size_t first = 0;
    while (first < frames && silent(first)) {
        ++first;
    }
    size_t end = frames;
    while (end > first && silent(end - 1)) {
        --end;
    }
    EXPECT_LE(frames - end, period) << "silence after the rendered frames";
    ASSERT_EQ(end - first, rendered) << "the file holds every rendered frame after the first sound";
    for (size_t i = 0; i < rendered; ++i) {
        ASSERT_EQ(samples[(first + i) * 2], static_cast<int16_t>(i)) << "frame " << i;
        ASSERT_EQ(samples[(first + i) * 2 + 1], static_cast<int16_t>(~i)) << "frame " << i;
    }
}

TEST(AudioDevice, InstalledHookStandsInForTheDevice)
{
    struct Hook : platform::AudioHook {
        bool answer = true;
        int opens = 0;
        int closes = 0;
        platform::AudioRender render = nullptr;
        bool Open(platform::AudioRender r, void*) override
        {
            ++opens;
            render = r;
            return answer;
        }
        void Close() override { ++closes; }
    } hook;
    platform::SetAudioHook(&hook);
    Counter counter;
    uint32_t period = 7;
    EXPECT_TRUE(platform::OpenAudio(Counter::Render, &counter, period));
    EXPECT_EQ(period, 0u);
    EXPECT_EQ(hook.render, &Counter::Render);
    platform::CloseAudio();
    hook.answer = false;
    EXPECT_FALSE(platform::OpenAudio(Counter::Render, &counter, period));
    platform::CloseAudio();  // nothing open: the hook is not asked
    platform::SetAudioHook(nullptr);
    EXPECT_EQ(hook.opens, 2);
    EXPECT_EQ(hook.closes, 1);
}

// Starting any part of SDL first logs into the session bus, whatever the sound driver, and SDL
// decides once per process whether there is a bus: each case runs in a process of its own,
// started afresh, and ends through std::exit, whose exit processing must not wait for a start
// still held by the bus. A case still running after a generous bound ends with SIGALRM.
class AudioDeviceOnASilentBus : public FreshProcessTest {
protected:
    static constexpr unsigned kBoundSeconds = 60;
};

TEST_F(AudioDeviceOnASilentBus, GivesUpWithinTheBoundAndPlaysWithoutSound)
{
    EXPECT_EXIT(
        {
            alarm(kBoundSeconds);
            // Lives as long as the process: the start given up waits on it to the end.
            static auto* const bus = new SocketStandIn;
            setenv("DBUS_SESSION_BUS_ADDRESS", bus->Address().c_str(), 1);
            Counter counter;
            uint32_t period = 0;
            const bool opened = platform::OpenAudio(Counter::Render, &counter, period);
            std::exit((opened ? 1 : 0) | (platform::IsSoundMissing() ? 0 : 2) | (bus->Connections() > 0 ? 0 : 4));
        },
        ::testing::ExitedWithCode(0),
        "no sound device could be opened \\(no answer within " + std::to_string(platform::kSdlStartBoundSeconds) +
            " seconds\\); the game plays without sound");
}

// Once the bus goes, the login SDL waited in fails and its start goes on and opens a device: what
// it opened is taken back, and the next open starts afresh.
TEST_F(AudioDeviceOnASilentBus, StartThatEndsLateIsTakenBack)
{
    EXPECT_EXIT(
        {
            alarm(kBoundSeconds);
            Counter counter;
            uint32_t period = 0;
            int status = 0;
            {
                SocketStandIn bus;
                const EnvironmentVariable address("DBUS_SESSION_BUS_ADDRESS", bus.Address().c_str());
                status |= platform::OpenAudio(Counter::Render, &counter, period) ? 1 : 0;
            }
            // Refused at once while the start given up still runs.
            while (!platform::OpenAudio(Counter::Render, &counter, period)) {
                usleep(10000);
            }
            counter.wanted = 1;
            status |= counter.reached.Wait(10000) ? 0 : 2;
            platform::CloseAudio();
            // Closed, the output leaves SDL's sound part down: the late start left nothing open.
            status |= SDL_WasInit(SDL_INIT_AUDIO) == 0 ? 0 : 4;
            std::exit(status);
        },
        ::testing::ExitedWithCode(0), "");
}

// A pad plugged in while the sound start given up still runs works once that start has ended:
// the pad's own start waits behind it, and begins then.
TEST_F(AudioDeviceOnASilentBus, PadWorksOnceTheStartGivenUpEnds)
{
    EXPECT_EXIT(
        {
            alarm(kBoundSeconds);
            Counter counter;
            uint32_t period = 0;
            platform::JoystickState state;
            int status = 0;
            {
                SocketStandIn bus;
                const EnvironmentVariable address("DBUS_SESSION_BUS_ADDRESS", bus.Address().c_str());
                status |= platform::OpenAudio(Counter::Render, &counter, period) ? 1 : 0;
                status |= platform::ReadJoystick(state) ? 2 : 0;
            }
            // Button 2 held and the stick full right, once SDL's joystick part has started.
            SDL_Joystick* plugged = nullptr;
            while (!platform::ReadJoystick(state)) {
                if (!plugged && SDL_WasInit(SDL_INIT_JOYSTICK)) {
                    plugged = SDL_JoystickOpen(SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 4, 0));
                    SDL_JoystickSetVirtualButton(plugged, 1, SDL_PRESSED);
                    SDL_JoystickSetVirtualAxis(plugged, 0, SDL_JOYSTICK_AXIS_MAX);
                }
                usleep(10000);
            }
            status |= state.buttons == 2 && state.x == 65535 && state.y == 32768 ? 0 : 4;
            std::exit(status);
        },
        ::testing::ExitedWithCode(0), "no sound device could be opened");
}

}  // namespace
