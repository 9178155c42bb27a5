#pragma once
#include "graphics/image.h"

#include <cstdint>
#include <memory>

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
// when asked. Built on first use of Instance from the layout file "sys_if_main.mng" (IMAGE BASE;
// RECT NAME, TEXT, WAIT, SPOT; buttons named by command words) and the indicator animations
// "sys_anime_wait.mng", "sys_anime_skip.mng" and "sys_anime_auto.mng"; lives until exit. Glyphs
// take the settings FontOutline and FontShadow when drawn. Main thread only.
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
    // Clears the text, draws the speaker's name centred by its byte count (a double-byte
    // character counting as one name-size square), puts the pen at the origin, then follows the
    // state as OnStateChanged does.
    virtual void SetName(const char* name) = 0;
    virtual void ClearText() = 0;
    // The pen position where the text under the next ruby begins.
    virtual void BeginRubyBase() = 0;
    // One character code (lead byte << 8 | trail byte) at the pen, its top below the line's ruby
    // band; the pen moves by its advances. 10 starts a new line, 0 draws nothing. True.
    virtual bool DrawChar(uint16_t code) = 0;
    // A zero-terminated reading in the ruby band above the text since BeginRubyBase: each
    // character centred in one of n equal slots across that base, or across n ruby sizes from
    // its start when the reading is wider. False when empty.
    virtual bool DrawRuby(const uint16_t* codes) = 0;
    virtual bool SetFont(const char* face, bool bold) = 0;
    virtual bool SetMetrics(const MsgBoxMetrics& metrics) = 0;
    virtual int GetCharsPerLine() = 0;

    static cMsgBox* Instance();
    // Tests: a window of its own, read from the game files now.
    static std::unique_ptr<cMsgBox> CreateForTest();
    // Tests: Instance answers with box until this is called with nullptr. The caller keeps
    // ownership and keeps the box alive while it is installed.
    static void InstallForTest(cMsgBox* box);

    class impl;
};
