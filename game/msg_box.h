#pragma once
#include "graphics/image.h"

#include <cstdint>

class cScreen;

// The message window's text metrics: glyph sizes and line layout, in pixels unless named.
struct MsgBoxMetrics {
    int32_t nameSize = 26;
    int32_t textSize = 26;
    int32_t rubySize = 12;      // also the height of the ruby band above each text line
    int32_t lineHeight = 40;    // pen advance per line
    int32_t charsPerLine = 27;  // full-width characters
    int32_t lines = 3;          // carried along, not used for drawing
    RgbColor shadowColor{0, 0, 0};
    RgbColor textColor{255, 255, 255};
};

// The message window: frame, speaker name, the text typed glyph by glyph with ruby, the buttons
// and the wait, skip and auto indicators. It draws into canvases of its own and onto a screen
// when asked. Built on first use of Instance; lives until exit.
class cMsgBox {
public:
    virtual ~cMsgBox() = default;

    // Frame, text, then name, each at its own position.
    virtual bool Draw(cScreen& screen) = 0;
    // The buttons, and their help label unless "NoPopupHelp" is on.
    virtual bool DrawButtons(cScreen& screen) = 0;
    virtual void DrawWaitIcon(cScreen& screen) = 0;
    virtual void DrawSkipIcon(cScreen& screen) = 0;
    virtual void DrawAutoIcon(cScreen& screen) = 0;
    // The screen's update region becomes the wait indicator's and the buttons' rectangles.
    virtual void SetUpdateRegions(cScreen& screen) = 0;
    // Every button enabled, "SKIP" and "AUTO" only when skipAndAuto; then the state rules.
    virtual void ResetButtons(bool skipAndAuto) = 0;
    virtual void UpdateQuickLoadButton() = 0;
    // With a name: that name when the pointer is on that button (which then shows pressed), else
    // null. Without: the hovered button's name or null. Names live as long as the buttons.
    virtual const char* HitSpot(const char* name) = 0;
    // Clears the text, draws the speaker's name, puts the pen at the origin.
    virtual void SetName(const char* name) = 0;
    virtual void ClearText() = 0;
    // The pen position where the text under the next ruby begins.
    virtual void BeginRubyBase() = 0;
    // One character code (lead byte << 8 | trail byte); 10 starts a new line, 0 draws nothing.
    virtual bool DrawChar(uint16_t code) = 0;
    // A zero-terminated reading over the text since BeginRubyBase; false when empty.
    virtual bool DrawRuby(const uint16_t* codes) = 0;
    virtual bool SetFont(const char* face, bool bold) = 0;
    virtual bool SetMetrics(const MsgBoxMetrics& metrics) = 0;
    virtual int GetCharsPerLine() = 0;

    static cMsgBox* Instance();

    class impl;
};
