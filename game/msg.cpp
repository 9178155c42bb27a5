#include "game/msg.h"

// No message is shown yet, so there is nothing to redraw.
void cMsg::Restart() {}
