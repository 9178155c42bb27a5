/*
 * Builds and runs the choice box. Setup loads the frame and text area picked by the number of
 * choices, narrows the frame to fit the widest choice, and fills a spot map with one row per line.
 * Each row gets a hit mask, a look with white text and a look with black text on a white bar. Draw
 * puts the frame and then the rows on the screen. Input moves the focus on UP or DOWN and reports
 * the hovered row. The frame canvas, the spot map and the layout are shared by these calls and
 * emptied by Clear.
 */
#include "game/boxes/select_box.h"

#include "foundation/str_util.h"
#include "foundation/string_list.h"
#include "game/program/events.h"
#include "game/settings/option.h"
#include "graphics/multi_image.h"
#include "graphics/screen.h"
#include "graphics/spot_map.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

constexpr int32_t kRowHeight = 26;
constexpr const char* kFontFace = "ＭＳ ゴシック";
constexpr int32_t kFontHeight = 26;
constexpr int32_t kTextIndent = 20;
// A choice of n bytes is n half-width cells of half the font height, plus this.
constexpr int32_t kTextMargin = 40;
// The rows are never narrowed by more than this, however short the choices are.
constexpr int64_t kMostCut = 400;
// The frame is this much wider than the rows it holds.
constexpr int64_t kFrameMargin = 60;

const RgbColor kWhite{255, 255, 255};
const RgbColor kBlack{0, 0, 0};

// The base frame without amount columns from its middle: the left half and the right half,
// each from its own edge, meeting in the middle.
void Narrow(cCanvas& box, cImage& base, int32_t amount)
{
    // Example: base 700 wide, amount 100 gives w 600 and two halves of 300. Columns 0 to 299 are
    // copied, then columns 400 to 699 are drawn at 300. The position moves right by 50 so the
    // frame stays centred.
    const int32_t w = base.GetWidth() - amount;
    if (!box.Create(base.GetChannels(), w, base.GetHeight())) {
        return;
    }
    // When w is odd the left half takes the extra column; amount 101 gives left 300 and right 299.
    const int32_t left = w - w / 2;
    const int32_t right = w / 2;
    box.DrawPart(base, 0, 0, left, base.GetHeight(), 0, 0);
    box.DrawPart(base, left, 0, right, base.GetHeight(), base.GetWidth() - right, 0);
    box.SetPosition(base.GetX() + amount / 2, base.GetY());
}

}  // namespace

class cSelectBox::impl : public cSelectBox {
public:
    bool Draw(cScreen& screen) override
    {
        screen.Draw(box);
        rows.Draw(screen);
        return true;
    }

    const char* Input() override
    {
        rows.GetHovered();
        const CommandId command = cEvents::Instance()->GetCommand();
        if (command == UP) {
            rows.FocusPrev();
        } else if (command == DOWN) {
            rows.FocusNext();
        }
        // UP and DOWN move the pointer only at the next poll, so this still names the row under
        // the pointer when this frame was polled.
        return rows.GetHovered();
    }

    bool Setup(const std::vector<std::string>& lines) override
    {
        if (lines.empty()) {
            return false;
        }
        rows.Clear();
        box.Reset();
        if (!layout.Load("sys_if_select.mng")) {
            return false;
        }
        // Three lines, for example, select IMAGE "BASE3" and RECT "TEXT3".
        const std::string count = std::to_string(lines.size());
        cImage& base = layout.GetImage(("BASE" + count).c_str());
        const cRect& area = layout.GetRect(("TEXT" + count).c_str());

        size_t longest = 0;
        for (const std::string& line : lines) {
            // Only the first token of each line is shown, so only its byte length counts towards
            // the width.
            longest = std::max(longest, std::strlen(cParams(line, " \t").Get(0)));
        }
        // Example: a longest choice of 10 bytes gives 10 x 26 / 2 + 40 = 170. With a text area 600
        // wide, cut = min(430, 400) = 400, so the rows become 200 wide and move right by 200. The
        // frame is narrowed by 340.
        const int64_t width = int64_t(longest) * kFontHeight / 2 + kTextMargin;
        const int64_t cut = std::min(int64_t(area.w) - width, kMostCut);

        // Without a base picture the rows sit at the top left and are 800 wide, and the frame
        // canvas stays empty.
        cRect row(0, 0, 800, kRowHeight);
        if (base.GetPixels()) {
            row = cRect(area.x, area.y, area.w, kRowHeight);
            // A cut of zero or less means the widest choice fills the area, and the rows keep the
            // area's width.
            if (cut > 0) {
                row.w -= int32_t(cut);
                row.x += int32_t(cut / 2);
            }
            // The frame is narrowed by 60 less than the rows, so it stays 60 wider than them, and
            // it never widens.
            Narrow(box, base, int32_t(std::max<int64_t>(cut - kFrameMargin, 0)));
        }

        // The text font is shared canvas state, and AddRow's DrawText calls draw with it, so it
        // must be set before the rows are built.
        cCanvas::SetTextFont(kFontFace, kFontHeight, false);
        int64_t y = row.y;
        for (const std::string& line : lines) {
            const cParams tokens(line, " \t");
            // Rows stack kRowHeight apart from the area's top. The 64-bit y is clamped so that a
            // very long list cannot wrap the row position.
            AddRow(tokens.Get(1), tokens.Get(0), cRect(row.x, int32_t(std::clamp<int64_t>(y, INT32_MIN, INT32_MAX)),
                                                       row.w, row.h));
            y += kRowHeight;
        }
        rows.EnableAll();
        if (gOption.AutoCursor) {
            // With the automatic cursor option, the focus starts on the first line's label.
            rows.SetFocus(cParams(lines.front(), " \t").Get(1));
        }
        return true;
    }

    void Clear() override
    {
        rows.Clear();
        layout.Clear();
        box.Reset();
    }

private:
    // The hit area, the row's text in white over the frame, and in black on a white bar.
    void AddRow(const char* label, const char* text, const cRect& place)
    {
        cImage mask;
        mask.Create(1, place.w, place.h);
        mask.SetPosition(place.x, place.y);
        rows.Add(label, "mask", mask);

        cCanvas enable;
        enable.Create(4, place.w, place.h);
        enable.SetPosition(place.x, place.y);
        // The text colour is also shared state, so each look sets its colour just before drawing
        // its text.
        cCanvas::SetTextColor(kWhite);
        enable.DrawText(text, kTextIndent, 0);
        rows.Add(label, "enable", enable);

        cCanvas focus;
        focus.Create(3, place.w, place.h);
        focus.SetPosition(place.x, place.y);
        focus.Fill(kWhite);
        cCanvas::SetTextColor(kBlack);
        focus.DrawText(text, kTextIndent, 0);
        rows.Add(label, "focus", focus);
    }

    cCanvas box;
    cSpotMap rows;
    cMultiImage layout;
};

cSelectBox* cSelectBox::Instance()
{
    static impl instance;
    return &instance;
}
