/*
 * Plays a movie over a blank screen. CmdMovie clears the layers, stops all sound and clears the
 * display and back screens. It returns early if SkipMovie is set or the main window is minimized.
 * Otherwise it reads the options, lets PlayMovie run the file and closes the player. PlayMovie
 * opens the file from the data folder, sets the volume, starts playback and polls input until the
 * movie stops.
 */
#include "game/kernel/view/kernel_view_impl.h"

#include "foundation/direct_show.h"
#include "foundation/path.h"
#include "foundation/str_to_int.h"
#include "foundation/str_util.h"
#include "game/kernel/kernel_sound.h"
#include "game/program/events.h"
#include "game/program/main_window.h"
#include "game/settings/option.h"
#include "graphics/screen.h"
#include "platform/windows/window_host.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

// Used when no number follows the file name.
constexpr int32_t kDefaultVolume = 100;

int32_t ClampToInt32(int64_t value)
{
    // Caps the value at the largest int32; the product of two int32 values always fits in int64.
    return static_cast<int32_t>(std::min<int64_t>(value, std::numeric_limits<int32_t>::max()));
}

}  // namespace

bool cKernelView::impl::CmdMovie(const char* argument)
{
    // This clearing is done even when playback is skipped, so a skipped movie still leaves silence
    // and black.
    ClearLayers("");
    cKernelSound::Instance()->StopAll();
    cScreen& display = cScreen::Instance();
    display.Clear();
    cScreen::BackInstance().Clear();
    display.Present(false);
    if (gOption.SkipMovie || platform::IsIconic(cMainWindow::Instance()->GetHandle().Get())) {
        return true;
    }
    const cParams tokens = ViewTokens(argument);
    int32_t volume = kDefaultVolume;
    bool skipAllowed = false;
    bool clickAllowed = false;
    // The last number is the volume; "skip" lets CANCEL stop the movie, and "click" lets CLICK or
    // OK stop it.
    for (int i = 1; i < tokens.Count(); ++i) {
        const char* token = tokens.Get(i);
        if (IsViewNumber(token)) {
            volume = StrToInt(token);
        } else if (StrEqualNoCase(token, "skip")) {
            skipAllowed = true;
        } else if (StrEqualNoCase(token, "click")) {
            clickAllowed = true;
        }
    }
    // A movie that cannot be played is no failure of the script.
    PlayMovie(tokens.Get(0), skipAllowed, clickAllowed, volume);
    // Closed whatever PlayMovie returned.
    cDirectShow::Instance().Close();
    return true;
}

bool cKernelView::impl::PlayMovie(const char* file, bool skipAllowed, bool clickAllowed, int32_t volume)
{
    // Straight from the data folder beside the program: movies are never mapped or packed.
    const std::string path = JoinPath(JoinPath(GetModuleDirectory(), "data"), file);
    cDirectShow& movie = cDirectShow::Instance();
    if (!movie.Open(path, cMainWindow::Instance()->GetHandle().Get())) {
        return false;
    }
    // The sound follows the music volume.
    movie.SetVolume(ClampToInt32(int64_t{volume} * gOption.VolumeBGM), ClampToInt32(int64_t{gOption.VolumeMax} * 100));
    if (!movie.Run()) {
        return false;
    }
    cEvents* events = cEvents::Instance();
    events->Pump();
    // Polls at least once; a Stop takes effect when IsPlaying is checked next.
    do {
        if (!events->Poll(GAMEMODE_MODAL)) {
            break;
        }
        const CommandId command = events->GetCommand();
        if ((clickAllowed && (command == CLICK || command == OK)) || (skipAllowed && command == CANCEL)) {
            movie.Stop();
        }
    } while (movie.IsPlaying());
    return true;
}
