/*
 * Shows a picture menu whose choices are the layout file's spots. Setup loads the file, hides
 * every spot, shows only those the lines name and records each one's choice number. Input moves
 * the focus with the arrow keys and returns the hovered spot's number. Clear drops the layout, the
 * spots and the labels.
 */
#include "game/boxes/menu_box.h"

#include "foundation/string_list.h"
#include "game/program/command.h"
#include "game/program/events.h"
#include "game/settings/option.h"
#include "graphics/multi_image.h"
#include "graphics/screen.h"
#include "graphics/spot_map.h"

#include <map>

namespace {

// The focus look of each offered spot swings back and forth at this rate.
constexpr int32_t kFocusFps = 16;

}  // namespace

class cMenuBox::impl : public cMenuBox {
public:
    bool DrawImage(cScreen& screen) override
    {
        screen.Draw(base);
        return true;
    }

    bool DrawSpots(cScreen& screen) override
    {
        spots.Draw(screen);
        return true;
    }

    const char* Input() override
    {
        spots.GetHovered();
        switch (cEvents::Instance()->GetCommand()) {
        case LEFT:
        case UP: spots.FocusPrev(); break;
        case RIGHT:
        case DOWN: spots.FocusNext(); break;
        default: break;
        }
        const char* hovered = spots.GetHovered();
        // operator[] adds an empty label for a hovered spot that no line named. The returned
        // pointer stays valid while its map entry lives, which is until Clear or the next Setup.
        return hovered ? labels[hovered].c_str() : nullptr;
    }

    bool Setup(const std::vector<std::string>& lines, const char* fileName) override
    {
        Clear();
        if (lines.empty()) {
            return false;
        }
        // A missing file gives an empty menu, which nothing can be chosen from.
        layout.Load(fileName);
        base = layout.GetImage("BASE");
        spots = layout.GetSpotMap();
        // After hiding all and then enabling all, every spot is enabled but hidden, so a line's
        // Show alone decides what appears. A later line that names the same spot overwrites its
        // label.
        spots.HideAll();
        spots.EnableAll();
        for (const std::string& line : lines) {
            const cParams tokens(line, " \t");
            const char* spot = tokens.Get(0);
            spots.Enable(spot);
            spots.Show(spot);
            spots.SetAnimation(spot, kFocusFps, true);
            labels[spot] = tokens.Get(1);
        }
        if (gOption.AutoCursor) {
            spots.FocusNext();
        }
        return true;
    }

    void Clear() override
    {
        base.Reset();
        spots.Clear();
        layout.Clear();
        labels.clear();
    }

private:
    cMultiImage layout;
    cImage base;
    cSpotMap spots;
    std::map<std::string, std::string> labels;  // spot name -> choice number, in byte order
};

cMenuBox* cMenuBox::Instance()
{
    static impl instance;
    return &instance;
}
