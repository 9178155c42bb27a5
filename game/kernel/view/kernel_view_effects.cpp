/*
 * Carries out the script's screen effects: a wipe through a rule image, a timed wait, a
 * cross-fade, a shake and a sprite animation. Each one composes the new scene into the back
 * screen. Unless skipping or effects are switched off, it then draws frames to the display in a
 * loop timed by a stopwatch, and the loop stops early when PollEffect returns false. Wipe and fade
 * first copy the old scene into the work screen, so their frames blend from work to back. Each
 * visible effect ends with ShowBack, so the display is left on the finished scene.
 */
#include "game/kernel/view/kernel_view_impl.h"

#include "foundation/str_to_int.h"
#include "foundation/str_util.h"
#include "foundation/timer.h"
#include "game/settings/option.h"
#include "graphics/screen.h"
#include "graphics/screen_fader.h"
#include "platform/media/clock.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace {

// Used by wait, fade, wipe and animation when no usable duration is given.
constexpr int32_t kDefaultMs = 500;
// Pause between polls in CmdWait.
constexpr uint32_t kWaitStepMs = 10;

// Amplitudes in pixels, sine frequencies and a duration in milliseconds.
struct cShakeKind {
    const char* word;  // null: the default shake
    int32_t ax, ay, fx, fy, duration;
};

// The search stops at the entry whose word is null, so an unknown word gets that entry; it must
// stay last.
constexpr cShakeKind kShakes[] = {
    {"slow", 10, 10, 39, 37, 1000},  {"big", 40, 40, 71, 83, 1500},  {"small", 5, 5, 71, 83, 1000},
    {"xonly", 20, 0, 71, 0, 1000},   {"yonly", 0, 20, 0, 71, 1000},  {"once", 20, 20, 83, 71, 200},
    {nullptr, 20, 20, 71, 83, 1000},
};

// Token 0 when it is a number, else the default.
int32_t DurationOf(const cParams& tokens)
{
    // "300" gives 300; "-5" or a word gives 500.
    return IsViewNumber(tokens.Get(0)) ? StrToInt(tokens.Get(0)) : kDefaultMs;
}

bool Elapsed(const cTimer& stopwatch, int32_t ms)
{
    // Strictly greater: at exactly ms the time has not yet run out.
    return static_cast<int64_t>(stopwatch.GetElapsed()) > ms;
}

// The display screen shows the back screen.
void ShowBack()
{
    cScreen& display = cScreen::Instance();
    display.Copy(cScreen::BackInstance());
    display.Present(false);
}

}  // namespace

// The first token names the rule image; the later tokens may come in any order.
bool cKernelView::impl::CmdWipe(const char* argument)
{
    cScreen& display = cScreen::Instance();
    cScreen& back = cScreen::BackInstance();
    cScreen& work = cScreen::WorkInstance();
    // No transition: the new scene is shown at once.
    if (IsSkip() || gOption.NoEffect) {
        ComposeScene(back);
        ShowBack();
        return true;
    }
    const cParams tokens = ViewTokens(argument);
    cScreen rule;
    // A rule that fails to load returns false before any screen has changed.
    if (!rule.LoadRuleImage(tokens.Get(0))) {
        return false;
    }
    int32_t ms = 0;
    bool soft = false;
    // The last number wins, "fade" in any case picks the soft wipe, and other words are ignored.
    for (int i = 1; i < tokens.Count(); ++i) {
        const char* token = tokens.Get(i);
        if (IsViewNumber(token)) {
            ms = StrToInt(token);
        } else if (StrEqualNoCase(token, "fade")) {
            soft = true;
        }
    }
    if (ms < 1) {
        ms = kDefaultMs;
    }
    // This must come before ComposeScene, because work has to keep the old scene to wipe from.
    work.Copy(back);
    ComposeScene(back);
    const cTimer stopwatch;
    int64_t a = 0;
    do {
        if (!PollEffect()) {
            break;
        }
        // Elapsed time mapped onto 0..255; with ms 500, 250 ms gives 127, and 502 ms gives 256,
        // which ends the loop after that frame is drawn.
        a = static_cast<int64_t>(stopwatch.GetElapsed()) * 255 / ms;
        const int32_t step = static_cast<int32_t>(std::min<int64_t>(a, 256));
        if (soft) {
            display.WipeSoft(work, back, rule, step);
        } else {
            display.WipeHard(work, back, rule, step);
        }
        display.Present(false);
    } while (a <= 255);
    // Also needed after an early break, so the display ends on the whole new scene.
    ShowBack();
    return true;
}

bool cKernelView::impl::CmdWait(const char* argument)
{
    // A given "0" means no wait; a missing or non-numeric token means 500.
    const int32_t ms = DurationOf(ViewTokens(argument));
    // Nothing is shown: the scene is only made ready for what follows.
    ComposeScene(cScreen::BackInstance());
    if (ms < 1 || IsSkip() || gOption.NoEffect) {
        return true;
    }
    const cTimer stopwatch;
    // Ends on the timeout or as soon as PollEffect gives false.
    while (PollEffect() && !Elapsed(stopwatch, ms)) {
        platform::Sleep(kWaitStepMs);
    }
    return true;
}

bool cKernelView::impl::CmdFade(const char* argument)
{
    const int32_t ms = DurationOf(ViewTokens(argument));
    cScreen& display = cScreen::Instance();
    cScreen& back = cScreen::BackInstance();
    cScreen& work = cScreen::WorkInstance();
    // Only an explicit 0 reaches ms <= 0.
    if (ms <= 0 || IsSkip() || gOption.NoEffect) {
        ComposeScene(back);
        ShowBack();
        return true;
    }
    work.Copy(back);
    ComposeScene(back);
    // Blends from work (the old scene) to back (the new scene) over ms.
    cScreenFader fader;
    fader.Start(ms);
    while (PollEffect() && !fader.IsDone()) {
        fader.Step(display, work, back);
        display.Present(false);
    }
    ShowBack();
    return true;
}

bool cKernelView::impl::CmdShake(const char* argument)
{
    const cParams tokens = ViewTokens(argument);
    const char* word = tokens.Get(0);
    const cShakeKind* kind = kShakes;
    // Case-insensitive; "BIG" selects amplitudes 40 and frequencies 71 and 83 for 1500 ms.
    while (kind->word && !StrEqualNoCase(word, kind->word)) {
        ++kind;
    }
    return Shake(kind->ax, kind->ay, kind->fx, kind->fy, kind->duration);
}

bool cKernelView::impl::Shake(int32_t ax, int32_t ay, int32_t fx, int32_t fy, int32_t duration)
{
    cScreen& display = cScreen::Instance();
    cScreen& back = cScreen::BackInstance();
    ComposeScene(back);
    // While skipping, the scene is composed but the display is not updated.
    if (IsSkip() || gOption.NoEffect) {
        return true;
    }
    ComposeScene(back);
    ShowBack();
    const cTimer stopwatch;
    int64_t t = 0;
    do {
        if (!PollEffect()) {
            break;
        }
        t = stopwatch.GetElapsed();
        // Truncated toward zero; at t 0 both offsets are 0, and a sine of 0.5 with amplitude 20
        // gives 10.
        const auto dx = static_cast<int32_t>(std::sin(static_cast<double>(t) * fx / duration) * ax);
        const auto dy = static_cast<int32_t>(std::sin(static_cast<double>(t) * fy / duration) * ay);
        // The display is not cleared: the strip the shift uncovers keeps the previous frame.
        display.DrawOffset(back, dx, dy);
        display.Present(false);
    } while (t <= duration);
    ShowBack();
    return true;
}

bool cKernelView::impl::CmdAnime(const char* argument)
{
    const cParams tokens = ViewTokens(argument);
    const std::string name = tokens.Get(0);
    // Parsed with StrToInt alone, so any value below 1 falls back to 500.
    int32_t ms = StrToInt(tokens.Get(1));
    if (ms < 1) {
        ms = kDefaultMs;
    }
    if (name.empty()) {
        return false;
    }
    cSpriteAnime animation;
    // Names are looked up under "img/".
    if (!animation.Load(("img/" + name).c_str())) {
        return false;
    }
    cScreen& display = cScreen::Instance();
    cScreen& back = cScreen::BackInstance();
    ComposeScene(back);
    const cTimer stopwatch;
    // "NoEffect" does not shorten animations.
    while (PollEffect() && !Elapsed(stopwatch, ms)) {
        // Each frame redraws the scene first, so earlier animation frames leave no trails.
        display.Copy(back);
        display.Draw(animation);
        display.Present(false);
    }
    // The animation disappears and only the scene remains.
    ShowBack();
    return true;
}
