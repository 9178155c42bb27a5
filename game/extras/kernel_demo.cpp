/*
 * Plays the ending credits. Run clears the kernel's state, sounds and view layers. PlayShow then
 * loads both foreground layouts, merges both credit lists into one time-ordered list and, each
 * frame, applies every entry that has come due before drawing. Apply changes the sixteen
 * foreground slots and the two background layers. DrawFrame paints the other background layer,
 * then the layer set last, then the foreground slots from last to first, each with an opacity
 * computed in kernel_demo_layers. CleanUp runs before and after the show, so no layout, picture or
 * music is kept between runs.
 */
#include "game/extras/kernel_demo.h"

#include "foundation/buf.h"
#include "foundation/str_util.h"
#include "foundation/timer.h"
#include "foundation/whole_file.h"
#include "game/extras/kernel_demo_layers.h"
#include "game/extras/kernel_demo_list.h"
#include "game/kernel/kernel_sound.h"
#include "game/kernel/kernel_system.h"
#include "game/kernel/view/kernel_view.h"
#include "game/program/events.h"
#include "graphics/multi_image.h"
#include "graphics/screen.h"
#include "graphics/sprite.h"
#include "platform/media/clock.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int kForegroundSlots = 16;
// Slots below this take their pictures from the first foreground layout, the others from the second.
constexpr int kFirstLayoutSlots = 10;
constexpr int kBackgroundLayers = 2;
constexpr int kCreditLists = 2;

// The music name and its option make one command string, handed whole to CmdBGM.
constexpr char kMusic[] = "BGM112 noloop";
constexpr char kFinalPicture[] = "BG999a";
// A string, because CmdFade takes its duration as text.
constexpr char kFinalFadeMs[] = "3000";

}  // namespace

class cKernelDemo::impl : public cKernelDemo {
public:
    bool Run(const char*) override
    {
        // Clearing before the show as well as after it means the show starts from empty slots and
        // layers whatever the instance holds.
        CleanUp();
        cKernelSystem::Instance()->Reset("");
        cKernelSound::Instance()->StopAll();
        cKernelView::Instance()->ClearLayers("");
        PlayShow();
        CleanUp();
        return true;
    }

private:
    struct cFG {
        cImage image;  // shares a picture of a foreground layout, placed by the layout
        cTimer timer;  // restarted when the slot is shown or hidden
        bool visible = false;
        int32_t fade = 0;  // milliseconds; 0 counts as 1000
    };
    struct cBG {
        cSpritePlain sprite;
        cTimer timer;  // restarted when the layer is set
        int32_t speed = 0;
        int32_t fade = 0;  // milliseconds; negative fades out
    };

    void CleanUp()
    {
        cKernelSound::Instance()->CmdBGM("");
        fgLayout.Clear();
        fgLayout2.Clear();
        for (cFG& slot : fg) {
            slot.image.Reset();
        }
        for (cBG& layer : bg) {
            layer.sprite.Clear();
        }
    }

    void PlayShow()
    {
        // If either layout cannot be read, nothing plays; Run still cleans up afterwards.
        if (!fgLayout.Load("end_FG.mng") || !fgLayout2.Load("end_FG2.mng")) {
            return;
        }
        std::vector<cNode> nodes = ReadNodes();
        cTimer stopwatch;
        size_t next = 0;
        cKernelSound::Instance()->CmdBGM(kMusic);
        cEvents* events = cEvents::Instance();
        // The show ends when polling fails, when the player cancels, or below when the time limit
        // passes.
        while (events->Poll(GAMEMODE_MODAL) && events->GetCommand() != CANCEL) {
            const uint32_t elapsed = stopwatch.GetElapsed();
            if (elapsed > uint32_t(kCreditsLimitMs)) {
                break;
            }
            // next only grows, so each entry is applied exactly once. Example: entries at 0, 0 and
            // 3000 are all applied in the first frame past 3000 ms, in list order.
            for (; next < nodes.size() && uint32_t(nodes[next].time) <= elapsed; ++next) {
                Apply(nodes[next]);
            }
            DrawFrame();
            platform::Sleep(1);
        }
        // The last credits frame goes to the back screen before the view shows the final picture
        // and fades to it.
        cScreen::BackInstance().Copy(cScreen::Instance());
        cKernelView::Instance()->CmdImage(0, kFinalPicture);
        cKernelView::Instance()->CmdFade(kFinalFadeMs);
    }

    // Both lists in time order; entries of one time keep the order of the files.
    static std::vector<cNode> ReadNodes()
    {
        std::vector<cNode> nodes;
        for (int list = 0; list < kCreditLists; ++list) {
            cBuf file;
            if (LoadWholeFile(file, StrFormat("end_list%d.txt", list).c_str())) {
                ReadCreditList(file.GetData(), file.GetSize(), nodes);
            }
        }
        // The sort is stable and list 0 is read first, so at equal times list 0's entries come
        // before list 1's.
        std::stable_sort(nodes.begin(), nodes.end(), [](const cNode& a, const cNode& b) { return a.time < b.time; });
        return nodes;
    }

    void Apply(const cNode& node)
    {
        switch (node.kind) {
        case cNode::kShow:
            if (node.slot >= 0 && node.slot < kForegroundSlots) {
                cFG& slot = fg[node.slot];
                // Slot 9 takes its picture from end_FG.mng, slot 10 from end_FG2.mng.
                const cMultiImage& layout = node.slot < kFirstLayoutSlots ? fgLayout : fgLayout2;
                // An absent title shares the layout's empty image, which is never drawn.
                slot.image = layout.GetImage(node.name.c_str());
                slot.visible = true;
                slot.fade = node.fade;
                slot.timer.Restart();
            }
            break;
        case cNode::kHide:
            if (node.slot >= 0 && node.slot < kForegroundSlots) {
                // A hide keeps the slot's picture and fade, so it fades out over the duration of
                // its last show.
                Hide(fg[node.slot]);
            }
            break;
        case cNode::kHideFirstTen:
            // Slots 10 to 15 are not touched.
            for (int i = 0; i < kFirstLayoutSlots; ++i) {
                Hide(fg[i]);
            }
            break;
        case cNode::kBackground:
            if (node.slot >= 0 && node.slot < kBackgroundLayers) {
                cBG& layer = bg[node.slot];
                // The layer is cleared before loading, so an empty or unreadable name leaves it
                // showing nothing.
                layer.sprite.Clear();
                layer.sprite.Load(node.name.c_str());
                layer.speed = node.speed;
                layer.fade = node.fade;
                layer.timer.Restart();
                // The layer set last is drawn on top.
                topLayer = node.slot;
            }
            break;
        }
    }

    static void Hide(cFG& slot)
    {
        slot.visible = false;
        slot.timer.Restart();
    }

    void DrawFrame()
    {
        cScreen& display = cScreen::Instance();
        display.Fill(RgbColor{});
        // With exactly two layers, 1 - topLayer is the other one, drawn first and so underneath.
        DrawBackground(display, bg[1 - topLayer]);
        DrawBackground(display, bg[topLayer]);
        // Going backwards draws slot 0 last, on top of the others.
        for (int i = kForegroundSlots - 1; i >= 0; --i) {
            DrawForeground(display, fg[i]);
        }
        display.Present(false);
    }

    static void DrawBackground(cScreen& display, cBG& layer)
    {
        const uint32_t elapsed = layer.timer.GetElapsed();
        const int32_t x = BackgroundX(elapsed, layer.speed, layer.sprite.GetImage().GetWidth());
        display.DrawOffsetOpacity(layer.sprite, x, kCreditsTop, BackgroundOpacity(elapsed, layer.fade));
    }

    static void DrawForeground(cScreen& display, cFG& slot)
    {
        if (!slot.image.GetPixels()) {
            return;
        }
        // Example: fade 2000 and 1000 ms elapsed give 127; a visible slot draws at opacity 127 and
        // reaches opacity 255 at 2000 ms.
        const int64_t faded = CreditFadeIn(slot.timer.GetElapsed(), slot.fade);
        if (slot.visible) {
            display.DrawOpacity(slot.image, CreditOpacity(faded));
            return;
        }
        // A hidden slot fades from opaque whatever opacity it had reached. With fade 2000, 1500 ms
        // after hiding, left = 255 - 191 = 64.
        const int64_t left = 255 - faded;
        // Once the fade-out is past its end, the picture is dropped, so the slot is skipped until
        // its next show.
        if (left < 0) {
            slot.image.Reset();
            return;
        }
        display.DrawOpacity(slot.image, CreditOpacity(left));
    }

    cFG fg[kForegroundSlots];
    cMultiImage fgLayout;   // "end_FG.mng": the pictures of slots 0 to 9
    cMultiImage fgLayout2;  // "end_FG2.mng": the pictures of slots 10 to 15
    cBG bg[kBackgroundLayers];
    int32_t topLayer = 0;  // the layer set last, drawn on top
};

cKernelDemo* cKernelDemo::Instance()
{
    static impl instance;
    return &instance;
}
