#pragma once

// The current message. Only the redraw after a font change is declared so far.
class cMsg {
public:
    static void Restart();
};
