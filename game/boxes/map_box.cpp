/*
 * Builds a two-sided map from choice lines. Setup sorts the lines into indoor and outdoor places.
 * Build loads the current side's layout and makes up to four of its places into spots named by
 * their choice numbers, each with icon frames and an optional character animation. Input turns
 * arrow keys into focus moves and returns the spot hovered before them, and ToggleSide rebuilds
 * with the other side. The quick-load spot is shown or hidden again on each rebuild and each state
 * change.
 */
#include "game/boxes/map_box.h"

#include "foundation/str_util.h"
#include "foundation/string_list.h"
#include "game/program/command.h"
#include "game/program/events.h"
#include "game/settings/option.h"
#include "graphics/decoders/image_loader.h"
#include "graphics/multi_image.h"
#include "graphics/screen.h"
#include "graphics/spot_map.h"
#include "graphics/sprite.h"

#include <string>

namespace {

constexpr int kPlaces = 4;
constexpr const char* kIndoor = "屋内";
constexpr const char* kOutdoor = "屋外";
constexpr const char* kSideSpot = "SIDE";
constexpr const char* kQuickLoadSpot = "QLOAD";
// The spot AutoCursor puts the pointer on: the first choice's number.
constexpr const char* kFirstChoice = "1";

}  // namespace

class cMapBox::impl : public cMapBox, public cStateObserver {
public:
    bool DrawBase(cScreen& screen) override
    {
        screen.Draw(base);
        return true;
    }

    bool DrawSpots(cScreen& screen) override
    {
        spots.Draw(screen);
        for (int i = 0; i < kPlaces; ++i) {
            screen.DrawOffset(characters[i], characterX[i], characterY[i]);
        }
        return true;
    }

    const char* Input() override
    {
        const char* hovered = spots.GetHovered();
        // The arrows go to fixed places: UP to place 0, LEFT to 1 and RIGHT to 2. DOWN goes to
        // place 3 when nothing is hovered and to SIDE otherwise, so a second DOWN moves from place
        // 3 to SIDE.
        switch (cEvents::Instance()->GetCommand()) {
        case LEFT: FocusPlace(1); break;
        case RIGHT: FocusPlace(2); break;
        case UP: FocusPlace(0); break;
        case DOWN:
            if (hovered) {
                spots.SetFocus(kSideSpot);
            } else {
                FocusPlace(3);
            }
            break;
        default: break;
        }
        return hovered;
    }

    bool ToggleSide() override
    {
        indoor = !indoor;
        return Build();
    }

    bool Setup(const std::vector<std::string>& lines) override
    {
        Clear();
        if (lines.empty()) {
            return false;
        }
        for (const std::string& line : lines) {
            const cParams tokens(line, " \t");
            // Token 0 is split at its first two colons. "屋内:hall:guide\t3" gives side 屋内, place
            // hall and rest guide, and is stored as "3 hall guide": the number comes first so
            // Build can use it as the spot name.
            std::string rest = tokens.Get(0);
            const std::string side = StrSplit(rest, ":");
            const std::string place = StrSplit(rest, ":");
            const std::string entry = StrFormat("%s %s %s", tokens.Get(1), place.c_str(), rest.c_str());
            // A line with any other side is dropped without failing Setup.
            if (side == kIndoor) {
                indoorPlaces.push_back(entry);
            } else if (side == kOutdoor) {
                outdoorPlaces.push_back(entry);
            }
        }
        if (indoorPlaces.empty() && outdoorPlaces.empty()) {
            return false;
        }
        if (!Build()) {
            return false;
        }
        if (gOption.AutoCursor) {
            spots.SetFocus(kFirstChoice);
        }
        OnStateChanged();
        return true;
    }

    void Clear() override
    {
        base.Reset();
        spots.Clear();
        layout.Clear();
        // Resetting indoor is what makes Setup open on the indoor map, even when only outdoor
        // places exist; SIDE then stays shown so they can be reached.
        indoor = true;
        indoorPlaces.clear();
        outdoorPlaces.clear();
        for (int i = 0; i < kPlaces; ++i) {
            characters[i].Clear();
            characterX[i] = 0;
            characterY[i] = 0;
        }
    }

    // The quick-load button follows whether a quick load is offered now, open or not.
    void OnStateChanged() override
    {
        if (IsCommandEnabled(QLOAD)) {
            spots.Show(kQuickLoadSpot);
        } else {
            spots.Hide(kQuickLoadSpot);
        }
    }

private:
    // The current side's map with its first kPlaces places, their icons and characters.
    bool Build()
    {
        spots.Clear();
        base.Reset();
        // The labels are cleared first, so FocusPlace cannot land on a place the other side
        // showed.
        for (std::string& label : placeLabels) {
            label.clear();
        }
        layout.Load(StrFormat("map/%s.mng", indoor ? kIndoor : kOutdoor).c_str());
        base = layout.GetImage("BASE");
        spots = layout.GetSpotMap();
        for (cSpriteAnime& character : characters) {
            character.Clear();
        }
        const std::vector<std::string>& places = indoor ? indoorPlaces : outdoorPlaces;
        // Only the first four places of a side are shown; later ones are kept but never built.
        for (int k = 0; k < kPlaces && k < int(places.size()); ++k) {
            const cParams fields(places[k], " \t");
            placeLabels[k] = fields.Get(0);
            // Every icon frame of place k sits at the layout's P<k> corner and is added to the
            // spot named by the choice number, as the part its frame title names.
            const cRect& placeRect = layout.GetRect(StrFormat("P%d", k).c_str());
            cImageList icon;
            if (!ReadImageListFile(StrFormat("map/icon/%s.mng", fields.Get(1)).c_str(), icon)) {
                return false;
            }
            for (cImage& frame : icon.frames) {
                frame.SetPosition(placeRect.x, placeRect.y);
                spots.Add(fields.Get(0), frame.GetTitle(), frame);
            }
            const std::string character = fields.Get(2);
            if (!character.empty()) {
                const cRect& at = layout.GetRect(StrFormat("C%d", k).c_str());
                if (!characters[k].Load(StrFormat("map/char/%s.mng", character.c_str()).c_str())) {
                    return false;
                }
                characterX[k] = at.x;
                characterY[k] = at.y;
            }
        }
        spots.EnableAll();
        // SIDE is hidden only on the indoor map when there is no outdoor place; an outdoor map
        // with no indoor places keeps it.
        if (indoor && outdoorPlaces.empty()) {
            spots.Hide(kSideSpot);
        }
        OnStateChanged();
        return true;
    }

    // The place's icon, or the side button when that place is not shown.
    void FocusPlace(int k)
    {
        // Places past the side's count have empty labels; when the focus cannot be set on the
        // place, it goes to SIDE.
        if (!spots.SetFocus(placeLabels[k].c_str())) {
            spots.SetFocus(kSideSpot);
        }
    }

    cImage base;
    cSpotMap spots;
    cMultiImage layout;
    std::vector<std::string> indoorPlaces;
    std::vector<std::string> outdoorPlaces;
    bool indoor = true;
    std::string placeLabels[kPlaces];
    cSpriteAnime characters[kPlaces];
    int32_t characterX[kPlaces] = {};
    int32_t characterY[kPlaces] = {};
};

cMapBox* cMapBox::Instance()
{
    static impl instance;
    return &instance;
}
