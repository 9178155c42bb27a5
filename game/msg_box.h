#pragma once

// The message window. Only the font change of the settings is declared so far.
class cMsgBox {
public:
    static void SetFont(const char* face, bool bold);
};
