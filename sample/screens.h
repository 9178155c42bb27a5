#pragma once
// The sample game's interface screens beyond the builder's standard message window and choice
// box: backlog, save and load, map, image menus, status meter, extras rooms and credits, each
// as the layout files the engine reads under their fixed names.
#include "tools/gamebuilder/game_builder.h"
#include "tools/gamebuilder/layout.h"

#include <string>
#include <string_view>
#include <vector>

namespace sample {

// The faces of the backlog by face key: the first two letters of a voice name, or "ETC".
extern const char* const kFaceKeys[4];

gamebuilder::Layout BacklogLayout();
gamebuilder::Layout BacklogFaces();
// saving: the save screen, else the load screen.
gamebuilder::Layout SaveLayout(bool saving);
// IMAGE "0" to "9" and "-": the digits the save screen writes dates with.
gamebuilder::Layout SaveDigits();

// indoor: "map/屋内.mng", else "map/屋外.mng".
gamebuilder::Layout MapLayout(bool indoor);
// A place icon of the map: its mask, enable and focus frames.
gamebuilder::Layout PlaceIcon(std::string_view label);
// A small figure bobbing beside a place.
gamebuilder::Animation MapCharacter(int girl);

// An image menu: a panel with one button per spot, the focus look glowing in four frames.
struct MenuItem {
    std::string spot;
    std::string label;
};
gamebuilder::Layout ButtonMenu(int32_t x, int32_t y, int32_t buttonW, int32_t buttonH,
                               const std::vector<MenuItem>& items, bool vertical);
// The items menu as a layered file: its focus looks glow by a screen blend over the shelf.
std::string ItemsMenuPsd();

// detailed: "sys_if_meter.mng", else "sys_if_meter2.mng".
gamebuilder::Layout MeterLayout(bool detailed);

// A figure as the scene viewer shows it. The engine stands the picture on the screen's bottom
// edge, so the picture leaves room below the figure for it to end inside the viewer's frame.
fixtures::Picture ViewerFigure(const fixtures::Picture& figure);

// Every file of the extras rooms and the credits, into the pack.
void AddRooms(gamebuilder::Game& game, std::string_view pack);
void AddCredits(gamebuilder::Game& game, std::string_view pack);

}  // namespace sample
