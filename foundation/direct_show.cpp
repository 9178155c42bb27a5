#include "foundation/direct_show.h"

#include "foundation/path.h"
#include "foundation/sound/direct_sound.h"
#include "platform/media/movie_player.h"
#include "platform/windows/window_host.h"

#include <utility>

namespace {

// How long one IsPlaying call waits for the end of the movie.
constexpr uint32_t kPollMs = 10;

cDirectShow::StateHook stateHook = nullptr;
cDirectShow::WaitHook waitHook = nullptr;

void NotifyState()
{
    if (stateHook) {
        stateHook();
    }
}

// Whether the part of a movie path that came from a script leaves the data folder beside the
// program. Callers join the script's name to that folder; the program folder itself is the path
// the program was started by and may hold ".." parts of its own. A path elsewhere is checked
// whole.
bool LeavesDataFolder(const std::string& path)
{
    const std::string folder = JoinPath(GetModuleDirectory(), "data") + "\\";
    const bool inside = path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0;
    return !IsSafeDataName(inside ? path.substr(folder.size()) : path);
}

}  // namespace

class cDirectShow::impl final : public cDirectShow {
public:
    // The player closes a movie still open as it goes, without the wait hook: the exit
    // processing destroys this object, when the game that installed the hook may be gone.
    ~impl() override = default;

    bool Open(const std::string& path, platform::WindowId window) override
    {
        Stop();
        player.Close();
        owner = 0;
        if (LeavesDataFolder(path)) {
            return false;
        }
        int32_t width = 0;
        int32_t height = 0;
        platform::GetClientSize(window, width, height);
        if (!player.Open(path, width, height, waitHook)) {
            return false;
        }
        owner = window;
        shown = {};
        return true;
    }

    bool Run() override
    {
        if (!player.IsOpen()) {
            return false;
        }
        player.Play();
        NotifyState();
        return true;
    }

    void Stop() override { player.Stop(); }

    void Close() override
    {
        Stop();
        player.Close();
        owner = 0;
        shown = {};
        NotifyState();
    }

    void SetVolume(int32_t value, int32_t fullScale) override
    {
        player.SetVolumeMillibels(cDirectSound::VolumeToMillibels(value, fullScale));
    }

    bool IsPlaying() override
    {
        if (!player.WaitWhilePlaying(kPollMs)) {
            return false;
        }
        platform::Frame frame;
        if (owner && player.TakeNewFrame(frame)) {
            shown = std::move(frame);
            Repaint();
        }
        return true;
    }

    bool Repaint() override
    {
        return owner && !shown.pixels.empty() &&
               platform::PresentFrame(platform::GetDC(owner), shown.pixels.data(), shown.width, shown.height,
                                      shown.width * 3);
    }

private:
    platform::MoviePlayer player;
    platform::WindowId owner = 0;  // the window the pictures go to while a movie is open
    platform::Frame shown;         // the picture last put there
};

cDirectShow& cDirectShow::Instance()
{
    static impl instance;
    return instance;
}

cDirectShow::StateHook cDirectShow::SetStateHook(StateHook hook)
{
    return std::exchange(stateHook, hook);
}

cDirectShow::WaitHook cDirectShow::SetWaitHook(WaitHook hook)
{
    return std::exchange(waitHook, hook);
}
