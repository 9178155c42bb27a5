#pragma once
// The interface files every game needs, for an 800 x 600 screen: the message window layout
// "sys_if_main.mng" with its buttons, the waiting, skip and auto indicators, the choice box
// "sys_if_select.mng" and the backlog screen; and the pieces a game's map and image menus are
// made of. Tests that need other positions build their own Layout.
#include "tools/gamebuilder/game_builder.h"
#include "tools/gamebuilder/layout.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace gamebuilder {

// The command words of the message window's buttons, in the order they stand.
extern const char* const kMessageButtons[9];

// IMAGE BASE; RECT NAME, TEXT, WAIT and SPOT; one button per command word with a help label.
Layout MessageWindowLayout();
// The indicator drawn at the WAIT rectangle: "wait", "skip" or "auto".
Animation IndicatorAnimation(std::string_view kind);
// IMAGE BASE<n> and RECT TEXT<n> for 1 to maxChoices choices.
Layout ChoiceBoxLayout(int maxChoices = 6);

// The backlog screen "sys_if_log.mng": IMAGE BASE, a translucent sheet over the scene; RECT
// FACE0..FACE3 and TEXT0..TEXT3, slot 0 (the newest entry shown) at the bottom; RECT BAR, the
// scroll bar's track at the right; buttons "UP" above it and "DOWN" below it.
Layout BacklogLayout();
// The cursor that slides on the bar ("sys_if_log_cur.png"): kBacklogCursorHeight pixels tall.
fixtures::Picture BacklogCursor();
inline constexpr int32_t kBacklogCursorHeight = 48;
// The backlog's faces ("sys_if_log_face.mng"): one portrait of 100 x 100 at the origin per face
// key, named by it; "ETC" is a grey silhouette.
Layout BacklogFaces(const std::vector<std::string>& keys);

// One side of the map ("map/屋内.mng" indoor, "map/屋外.mng" outdoor): IMAGE BASE, a floor plan
// or a small town; RECT P0..P3, where the place icons go: 0 at the top, 1 left, 2 right and
// 3 at the bottom, as the arrow keys reach them; RECT C0..C3, a character's spot beside each;
// a button "SIDE" to the other side and a button "QLOAD".
Layout MapLayout(bool indoor);
// A place icon ("map/icon/<place>.mng"): frames titled "mask", "enable", "focus", "active" and
// "disable" at the origin, a plate with the caption.
Layout MapIcon(std::string_view caption);
// A character standing on the map ("map/char/<name>.mng"), bobbing in four frames.
Animation MapCharacter(fixtures::Colour clothes, fixtures::Colour hair);

// An image menu: cards in a row over a night-blue picture (IMAGE BASE) under a title, one spot
// per item hit by its shape (no mask), whose focus look is four frames of a brightening gold
// edge, opaque on the card's left and right edges.
struct MenuItem {
    std::string spot;
    std::string caption;
    fixtures::Colour colour;
};
Layout ImageMenuLayout(std::string_view title, const std::vector<MenuItem>& items);

// The status meter panel beside the top of the message window: variant 0 the detailed one
// ("sys_if_meter.mng"), 1 the compact one ("sys_if_meter2.mng"). IMAGE BASE; BASE0 to BASE3,
// frames of rising alarm; R01 to R10 and G01 to G10, the red and green bars of that many tenths
// (no picture for 0), each also in its purple form with "_" appended; in the detailed one
// TYPE0 to TYPE2, the name of the leading side; and a SPOT "METER" whose mask covers the panel.
Layout MeterLayout(int variant);

// All of the above that every game needs, under the names the engine reads.
void AddStandardInterface(Game& game);

// A playable game in one call: the standard interface, a background picture, looping music and
// a start script with two messages, one of them with a speaker, and a choice of two.
Game MinimalGame();

}  // namespace gamebuilder
