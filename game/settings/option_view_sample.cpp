/*
 * Types a sample text into a canvas strip one glyph at a time. SetText clears the strip and
 * restarts the message. Advance asks the borrowed record how many character weights the elapsed
 * time allows, then draws characters until the progress reaches that amount. DrawGlyph paints each
 * character with the record's outline or shadow and then the white ink. Progress and pen are reset
 * only by SetText, so the elapsed time is measured against everything typed since then.
 */
#include "game/settings/option_view_sample.h"

#include "game/settings/option.h"
#include "graphics/font_image.h"
#include "graphics/font_rasterizer.h"

namespace {

// A line the sample never breaks: more characters than any text holds.
constexpr int kUnbrokenLine = 65535;

const RgbColor kBackground{64, 64, 64};
const RgbColor kEdge{0, 0, 0};
const RgbColor kInk{255, 255, 255};

}  // namespace

bool cOptionViewSample::Create(int32_t stripWidth, int32_t stripHeight)
{
    width = stripWidth;
    height = stripHeight;
    return canvas.Create(3, width, height);
}

void cOptionViewSample::SetText(const char* sample)
{
    progress = 0;
    penX = 0;
    penY = 0;
    canvas.Fill(kBackground);
    // The break width is larger than any text, so the message stays on one line and the pen moves
    // only by glyph advances.
    text.SetText(sample, kUnbrokenLine);
}

void cOptionViewSample::Advance(uint32_t elapsed, bool read)
{
    const int32_t target = preview.MessageWait(elapsed, read);
    // A negative target from the record means no wait, and the loop types until the text runs out.
    const bool everything = target < 0;
    for (;;) {
        if (!everything && progress >= target) {
            return;
        }
        int code = 0;
        if (!text.NextChar(code)) {
            return;
        }
        // A code of 0 adds no weight and draws nothing, but the loop goes on to the next
        // character.
        if (code != 0) {
            progress += text.GetCharWeight();
            DrawGlyph(static_cast<uint16_t>(code));
        }
    }
}

void cOptionViewSample::DrawGlyph(uint16_t code)
{
    cFontImage glyph;
    if (!font.RenderGlyph(glyph, code)) {
        return;
    }
    // Outline takes precedence over shadow. Outline draws four diagonal copies one pixel off in
    // the edge colour; shadow draws one copy down and right. The ink goes last so it sits on top.
    if (preview.FontOutline) {
        for (int32_t dx : {1, -1}) {
            for (int32_t dy : {1, -1}) {
                canvas.DrawMask(glyph, kEdge, penX + dx, penY + dy);
            }
        }
    } else if (preview.FontShadow) {
        canvas.DrawMask(glyph, kEdge, penX + 1, penY + 1);
    }
    canvas.DrawMask(glyph, kInk, penX, penY);
    penX += glyph.GetAdvanceX();
    penY += glyph.GetAdvanceY();
}
