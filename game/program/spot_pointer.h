#pragma once

// Gives the hot-spot maps the event pump's pointer: hovering reads the position the last poll
// sampled, keyboard focus puts the pointer on a spot through the platform's virtual pointer, so
// it also works without a real pointer and in full screen. Called once the main window exists.
void InstallSpotPointer();
