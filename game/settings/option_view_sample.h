#pragma once
#include "game/message/msg_data.h"
#include "graphics/canvas.h"

#include <cstdint>

class cOption;
class cFontRasterizer;

// One line of the settings dialog's text sample: a strip of canvas the sample text is typed into
// at the speed a settings record gives, white glyphs with the record's outline or shadow.
class cOptionViewSample {
public:
    // Both are borrowed for the sample's life: the record for its speeds and decoration, the
    // font for its glyphs, each read as it stands at every step.
    cOptionViewSample(const cOption& preview, cFontRasterizer& font) : preview(preview), font(font) {}
    cOptionViewSample(const cOptionViewSample&) = delete;
    cOptionViewSample& operator=(const cOptionViewSample&) = delete;

    // A 3-channel strip of the size; false without one.
    bool Create(int32_t width, int32_t height);
    // Starts the text over on a grey strip, on one line however long.
    void SetText(const char* text);
    // Types on to what elapsed milliseconds allow at the record's speed for read or unread text.
    void Advance(uint32_t elapsed, bool read);
    // One character at the pen, which moves on by its advance; nothing for a character the font
    // cannot render.
    void DrawGlyph(uint16_t code);

    const cCanvas& GetCanvas() const { return canvas; }

private:
    const cOption& preview;
    cFontRasterizer& font;
    int32_t progress = 0;  // character weights typed so far
    int32_t penX = 0;
    int32_t penY = 0;
    int32_t width = 0;
    int32_t height = 0;
    cCanvas canvas;
    cMsgData text;
};
