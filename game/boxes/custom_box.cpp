/*
 * Runs a meter panel from script variables. Each Update reads the red and green meters and the
 * purple flag, clamps the meters to 0..100 and writes them back, decides which colour leads and
 * whether both are calm, and publishes a type and a detail value to the script. Both variants'
 * canvases are redrawn only when a meter or the flag has changed since the last Update. A click on
 * the shown variant's spot toggles between the detailed and compact variants. Instance returns an
 * installed test box when there is one, otherwise one lazily made shared impl.
 */
#include "game/boxes/custom_box.h"

#include "foundation/str_util.h"
#include "game/kernel/kernel.h"
#include "game/kernel/kernel_sound.h"
#include "game/program/events.h"
#include "graphics/multi_image.h"
#include "graphics/screen.h"
#include "graphics/spot_map.h"

#include <algorithm>

namespace {

// Every per-variant array below (layouts, spots, backgrounds, panels) is indexed by the same
// variant number.
constexpr int kVariants = 2;
// Variant 0 is the detailed panel, variant 1 the compact one.
const char* const kLayoutFiles[kVariants] = {"sys_if_meter.mng", "sys_if_meter2.mng"};

// Script variables.
constexpr char kRed[] = "ヨセラＭ赤";
constexpr char kGreen[] = "ヨセラＭ緑";
constexpr char kPurple[] = "ヨセラＭ紫";
constexpr char kCalm[] = "ヨセラ記憶";
constexpr char kRedType[] = "赤ヨセラ";
constexpr char kRedRestless[] = "赤ヨセラ記憶無し";
constexpr char kGreenType[] = "小ヨセラ";
constexpr char kGreenRestless[] = "小ヨセラ記憶無し";
constexpr char kTypeOut[] = "ヨセラタイプ";
constexpr char kDetailOut[] = "ヨセラ詳細";

constexpr int kMeterMax = 100;
constexpr int kLeadAbove = 49;  // a meter above this leads
constexpr int kCalmUpTo = 79;   // both meters at most this: calm
constexpr int kClickSound = 14;

int ReadMeter(cKernel* kernel, const char* name)
{
    // The clamped value is written back, so a variable holding 120 becomes 100 and one holding -5
    // becomes 0.
    const int value = std::clamp(kernel->Evaluate(name), 0, kMeterMax);
    kernel->SetValue(name, value);
    return value;
}

}  // namespace

class cCustomBox::impl : public cCustomBox {
public:
    impl()
    {
        for (int v = 0; v < kVariants; ++v) {
            layouts[v].Load(kLayoutFiles[v]);
            spots[v] = layouts[v].GetSpotMap();
            spots[v].EnableAll();
            backgrounds[v] = layouts[v].GetImage("BASE");
            // As large as reaches the background's far corner, so every picture is drawn at its
            // own position.
            panels[v].Create(4, backgrounds[v].GetX() + backgrounds[v].GetWidth(),
                             backgrounds[v].GetY() + backgrounds[v].GetHeight());
        }
    }

    bool Update() override
    {
        cKernel* kernel = cKernel::Instance();
        const int red = ReadMeter(kernel, kRed);
        const int green = ReadMeter(kernel, kGreen);
        const bool purple = kernel->Evaluate(kPurple) != 0;

        // A tie goes to red.
        bool redLeads = red > kLeadAbove;
        bool greenLeads = green > kLeadAbove;
        // Red 60 and green 60: red is not below green, so only red can lead. Red 40 and green 70:
        // green leads. Both at 49 or below: neither leads.
        if (red < green) {
            redLeads = false;
        } else {
            greenLeads = false;
        }
        // Red at 80 is not calm, so the leader's detail is read from its restless variable
        // instead.
        const bool calm = red <= kCalmUpTo && green <= kCalmUpTo;
        kernel->SetValue(kCalm, calm ? 1 : 0);
        int kind = 0;
        int type = 0;
        int detail = 0;
        if (redLeads) {
            kind = 1;
            type = kernel->Evaluate(kRedType);
            detail = kernel->Evaluate(calm ? kRedType : kRedRestless);
        }
        // At most one of the two flags survives the tie-break, so kind, type and detail are 0 when
        // none leads.
        if (greenLeads) {
            kind = 2;
            type = kernel->Evaluate(kGreenType);
            detail = kernel->Evaluate(calm ? kGreenType : kGreenRestless);
        }
        kernel->SetValue(kTypeOut, type);
        kernel->SetValue(kDetailOut, detail);

        // The type and detail values are published on every Update, even when nothing is redrawn.
        if (red == lastRed && green == lastGreen && purple == lastPurple) {
            return true;
        }
        lastRed = red;
        lastGreen = green;
        lastPurple = purple;
        Redraw(red / 10, green / 10, purple, kind);
        return true;
    }

    bool HandleClick() override
    {
        // Returns false, leaving the click unhandled, unless the panel is visible, the command is
        // CLICK and the shown variant's spot is hovered.
        if (!visible || cEvents::Instance()->GetCommand() != CLICK || !spots[Shown()].GetHovered()) {
            return false;
        }
        cKernelSound::Instance()->PlaySystemSE(kClickSound);
        // Shown maps detailed to variant 0 and otherwise to 1, so the panel starts compact.
        detailed = !detailed;
        return true;
    }

    bool Draw(cScreen& screen, bool whole) override
    {
        // A whole-screen draw shows variant 0 whether or not the panel is visible or detailed.
        if (whole) {
            screen.Draw(panels[0]);
        } else if (visible) {
            screen.Draw(panels[Shown()]);
        }
        return true;
    }

    void SetVisible(bool on) override { visible = on; }

private:
    int Shown() const { return detailed ? 0 : 1; }

    // r and g are the meters' tens (0 to 10); kind 0 none leads, 1 red, 2 green.
    void Redraw(int r, int g, bool purple, int kind)
    {
        const int level = std::max(r, g);
        // Level 0 to 3 gives frame 0, 4 to 6 frame 1, 7 to 9 frame 2 and 10 frame 3; red 75 gives
        // r 7 and frame 2.
        const int frame = level == 0 ? 0 : (level - 1) / 3;
        const char* suffix = purple ? "_" : "";
        for (int v = 0; v < kVariants; ++v) {
            cCanvas& panel = panels[v];
            panel.Clear();
            DrawPicture(v, "BASE");
            DrawPicture(v, StrFormat("BASE%d", frame));
            // With r 7 and purple set the name is "R07_".
            DrawPicture(v, StrFormat("R%02d%s", r, suffix));
            DrawPicture(v, StrFormat("G%02d%s", g, suffix));
        }
        // The type picture is drawn only on the detailed variant, and never while purple is set.
        if (!purple) {
            DrawPicture(0, StrFormat("TYPE%d", kind));
        }
    }

    // An absent name gives the shared empty picture, which draws nothing.
    void DrawPicture(int variant, const std::string& name)
    {
        panels[variant].Draw(layouts[variant].GetImage(name.c_str()));
    }

    cMultiImage layouts[kVariants];
    cSpotMap spots[kVariants];
    cImage backgrounds[kVariants];
    cCanvas panels[kVariants];
    bool detailed = false;
    bool visible = false;
    // -1 never equals a clamped meter, so the first Update always redraws.
    int lastRed = -1;
    int lastGreen = -1;
    bool lastPurple = false;
};

namespace {

cCustomBox* installed = nullptr;

}  // namespace

cCustomBox* cCustomBox::Instance()
{
    // Installing null brings back the shared instance.
    if (installed) {
        return installed;
    }
    static impl instance;
    return &instance;
}

std::unique_ptr<cCustomBox> cCustomBox::Create()
{
    // Each impl loads its own layouts in its constructor and is separate from the one Instance
    // returns.
    return std::make_unique<impl>();
}

void cCustomBox::InstallForTest(cCustomBox* box)
{
    installed = box;
}
