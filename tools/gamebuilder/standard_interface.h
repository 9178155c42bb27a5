#pragma once
// The interface files every game needs, for an 800 x 600 screen: the message window layout
// "sys_if_main.mng" with its buttons, the waiting, skip and auto indicators, and the choice box
// "sys_if_select.mng". Tests that need other positions build their own Layout.
#include "tools/gamebuilder/game_builder.h"
#include "tools/gamebuilder/layout.h"

namespace gamebuilder {

// The command words of the message window's buttons, in the order they stand.
extern const char* const kMessageButtons[9];

// IMAGE BASE; RECT NAME, TEXT, WAIT and SPOT; one button per command word with a help label.
Layout MessageWindowLayout();
// The indicator drawn at the WAIT rectangle: "wait", "skip" or "auto".
Animation IndicatorAnimation(std::string_view kind);
// IMAGE BASE<n> and RECT TEXT<n> for 1 to maxChoices choices.
Layout ChoiceBoxLayout(int maxChoices = 6);

// All of the above under the names the engine reads.
void AddStandardInterface(Game& game);

// A playable game in one call: the standard interface, a background picture, looping music and
// a start script with two messages, one of them with a speaker, and a choice of two.
Game MinimalGame();

}  // namespace gamebuilder
