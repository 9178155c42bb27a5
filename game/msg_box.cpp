#include "game/msg_box.h"

// No message window draws text yet; the face is kept by the settings record.
void cMsgBox::SetFont(const char*, bool) {}
