#include "game/message/msg_box.h"

#include "foundation/sjis.h"
#include "game/kernel/kernel.h"
#include "game/program/command.h"
#include "game/settings/option.h"
#include "graphics/font_pool.h"
#include "graphics/multi_image.h"
#include "graphics/screen.h"
#include "graphics/spot_map.h"
#include "graphics/sprite.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// Pens and glyph places are held this far from the int range's ends: far off any canvas, and
// safe for the offsets drawing adds to them.
constexpr int64_t kFar = int64_t{1} << 30;

int32_t Held(int64_t value)
{
    return static_cast<int32_t>(std::clamp(value, -kFar, kFar));
}

// A canvas of 4 channels with the rectangle's size at its place; without pixels when the
// rectangle is empty.
void MakeCanvas(cCanvas& canvas, const cRect& rect)
{
    canvas.Create(4, rect.w, rect.h);
    canvas.SetPosition(rect.x, rect.y);
}

}  // namespace

class cMsgBox::impl : public cMsgBox, public cStateObserver {
public:
    impl()
    {
        cMultiImage layout;
        layout.Load("sys_if_main.mng");
        base = layout.GetImage("BASE");
        buttons = layout.GetSpotMap();
        MakeCanvas(nameCanvas, layout.GetRect("NAME"));
        MakeCanvas(textCanvas, layout.GetRect("TEXT"));
        waitRect = layout.GetRect("WAIT");
        spotRect = layout.GetRect("SPOT");
        iconX = waitRect.x;
        iconY = waitRect.y;
        waitAnime.Load("sys_anime_wait.mng");
        skipAnime.Load("sys_anime_skip.mng");
        autoAnime.Load("sys_anime_auto.mng");
    }

    bool Draw(cScreen& screen) override
    {
        screen.Draw(base);
        screen.Draw(textCanvas);
        screen.Draw(nameCanvas);
        return true;
    }

    bool DrawButtons(cScreen& screen) override
    {
        buttons.Draw(screen);
        if (!gOption.NoPopupHelp) {
            buttons.DrawHelp(screen);
        }
        return true;
    }

    void DrawWaitIcon(cScreen& screen) override { screen.DrawOffset(waitAnime, iconX, iconY); }
    void DrawSkipIcon(cScreen& screen) override { screen.DrawOffset(skipAnime, iconX, iconY); }
    void DrawAutoIcon(cScreen& screen) override { screen.DrawOffset(autoAnime, iconX, iconY); }

    void SetUpdateRegions(cScreen& screen) override
    {
        screen.region.Clear();
        screen.region.Add(waitRect);
        screen.region.Add(spotRect);
    }

    void ResetButtons(bool skipAndAuto) override
    {
        buttons.EnableAll();
        if (!skipAndAuto) {
            buttons.Disable("SKIP");
            buttons.Disable("AUTO");
        }
        OnStateChanged();
    }

    void UpdateQuickLoadButton() override { EnableButton("QLOAD", cKernel::Instance()->HasQuickSave()); }

    const char* HitSpot(const char* name) override
    {
        if (name) {
            return buttons.IsHovered(name) ? name : nullptr;
        }
        return buttons.GetHovered();
    }

    void SetName(const char* name) override
    {
        if (!name) {
            name = "";
        }
        ClearText();
        // Centred by the byte count: a double-byte character is one name-size square, a single
        // byte half of one, whatever the glyphs' own advances.
        int64_t width = static_cast<int64_t>(std::strlen(name)) * metrics.nameSize / 2;
        int64_t x = (nameCanvas.GetWidth() - width) / 2;
        int64_t y = 0;
        for (char16_t code : SjisToCodes(name)) {
            cFontImage glyph;
            namePool.GetGlyph(glyph, code);
            DrawGlyph(nameCanvas, glyph, x, y);
            x = Held(x + glyph.GetAdvanceX());
            y = Held(y + glyph.GetAdvanceY());
        }
        penX = penY = 0;
        rubyBaseX = rubyBaseY = 0;
        OnStateChanged();
    }

    void ClearText() override
    {
        nameCanvas.Clear();
        textCanvas.Clear();
    }

    void BeginRubyBase() override
    {
        rubyBaseX = penX;
        rubyBaseY = penY;
    }

    bool DrawChar(uint16_t code) override
    {
        if (code == 0) {
            return true;
        }
        if (code == 10) {
            penX = 0;
            penY = Held(int64_t{penY} + metrics.lineHeight);
            return true;
        }
        cFontImage glyph;
        textPool.GetGlyph(glyph, code);
        DrawGlyph(textCanvas, glyph, penX, int64_t{penY} + metrics.rubySize);
        penX = Held(int64_t{penX} + glyph.GetAdvanceX());
        penY = Held(int64_t{penY} + glyph.GetAdvanceY());
        return true;
    }

    bool DrawRuby(const uint16_t* codes) override
    {
        uint32_t n = 0;
        while (codes && codes[n] != 0) {
            ++n;
        }
        if (n == 0) {
            return false;
        }
        // Compared unsigned: a base that starts right of the pen (a reading given after a line
        // break) makes a huge span, which puts the reading off the canvas rather than over other
        // text.
        uint32_t span = std::max(static_cast<uint32_t>(int64_t{penX} - rubyBaseX),
                                 n * static_cast<uint32_t>(metrics.rubySize));
        uint32_t half = span / n / 2;
        for (uint32_t i = 0; i < n; ++i) {
            cFontImage glyph;
            rubyPool.GetGlyph(glyph, codes[i]);
            uint32_t centre = i * span / n + half;
            uint32_t x = static_cast<uint32_t>(rubyBaseX) + centre - static_cast<uint32_t>(glyph.GetAdvanceX() / 2);
            DrawGlyph(textCanvas, glyph, static_cast<int32_t>(x), rubyBaseY);
        }
        return true;
    }

    bool SetFont(const char* face, bool bold) override
    {
        this->face = face ? face : "";
        this->bold = bold;
        SetPoolFonts();
        return true;
    }

    bool SetMetrics(const MsgBoxMetrics& metrics) override
    {
        // The glyph pools hang on the face and the sizes alone: a new line length or colour
        // keeps them.
        const bool resized = !pooled || metrics.nameSize != this->metrics.nameSize ||
                             metrics.textSize != this->metrics.textSize || metrics.rubySize != this->metrics.rubySize;
        this->metrics = metrics;
        if (resized) {
            SetPoolFonts();
        }
        return true;
    }

    int GetCharsPerLine() override { return metrics.charsPerLine; }

    void OnStateChanged() override
    {
        EnableButton("QLOAD", IsCommandEnabled(QLOAD));
        EnableButton("QSAVE", IsCommandEnabled(SAVE));
        EnableButton("SAVE", IsCommandEnabled(SAVE));
        EnableButton("LOAD", IsCommandEnabled(LOAD));
    }

private:
    void EnableButton(const char* name, bool enabled)
    {
        if (enabled) {
            buttons.Enable(name);
        } else {
            buttons.Disable(name);
        }
    }

    void SetPoolFonts()
    {
        namePool.SetFont(face.c_str(), metrics.nameSize, bold);
        textPool.SetFont(face.c_str(), metrics.textSize, bold);
        rubyPool.SetFont(face.c_str(), metrics.rubySize, bold);
        pooled = true;
    }

    // Outline: four copies in the shadow colour one pixel off diagonally; else an optional drop
    // shadow; then the glyph in the text colour.
    void DrawGlyph(cCanvas& canvas, cFontImage& glyph, int64_t x64, int64_t y64)
    {
        int32_t x = Held(x64);
        int32_t y = Held(y64);
        if (gOption.FontOutline) {
            canvas.DrawMask(glyph, metrics.shadowColor, x + 1, y + 1);
            canvas.DrawMask(glyph, metrics.shadowColor, x + 1, y - 1);
            canvas.DrawMask(glyph, metrics.shadowColor, x - 1, y + 1);
            canvas.DrawMask(glyph, metrics.shadowColor, x - 1, y - 1);
        } else if (gOption.FontShadow) {
            canvas.DrawMask(glyph, metrics.shadowColor, x + 1, y + 1);
        }
        canvas.DrawMask(glyph, metrics.textColor, x, y);
    }

    cFontPool namePool;
    cFontPool textPool;
    cFontPool rubyPool;
    cSpriteAnime waitAnime;
    cSpriteAnime skipAnime;
    cSpriteAnime autoAnime;
    int32_t iconX = 0;  // the WAIT rectangle's place
    int32_t iconY = 0;
    MsgBoxMetrics metrics;
    std::string face;
    bool bold = false;
    bool pooled = false;  // the pools hold the face's glyphs at the metrics' sizes
    cRect waitRect;
    cRect spotRect;
    cCanvas nameCanvas;
    cCanvas textCanvas;
    cImage base;
    cSpotMap buttons;
    int32_t penX = 0;  // the next text glyph's place in the text canvas; its top is lower by
    int32_t penY = 0;  // the ruby size
    int32_t rubyBaseX = 0;
    int32_t rubyBaseY = 0;
};

namespace {

cMsgBox* installed = nullptr;

}  // namespace

cMsgBox* cMsgBox::Instance()
{
    if (installed) {
        return installed;
    }
    static impl instance;
    return &instance;
}

std::unique_ptr<cMsgBox> cMsgBox::CreateForTest()
{
    return std::make_unique<impl>();
}

void cMsgBox::InstallForTest(cMsgBox* box)
{
    installed = box;
}
