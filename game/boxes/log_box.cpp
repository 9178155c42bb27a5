/*
 * Shows four message-log entries at a time, from index position on, with a cursor on a scroll bar
 * that stands for positions 0 to maximum. Open reads the layout, face and cursor pictures and sets
 * the text font. Input turns clicks, paging keys and drags into a new position. Refresh runs after
 * each change: it clamps the position, moves the cursor and rebuilds the face click areas that
 * Draw and Input use. Close drops what Open loaded.
 */
#include "game/boxes/log_box.h"

#include "foundation/str_util.h"
#include "game/kernel/kernel_sound.h"
#include "game/message/msg_log.h"
#include "game/program/events.h"
#include "graphics/multi_image.h"
#include "graphics/screen.h"
#include "graphics/spot_map.h"
#include "graphics/sprite.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace {

constexpr int kSlots = 4;
constexpr const char* kFontFace = "ＭＳ ゴシック";
constexpr int32_t kLineHeight = 20;
const RgbColor kTextColour{255, 255, 255};

}  // namespace

class cLogBox::impl : public cLogBox {
public:
    bool Open(cScreen& screen) override
    {
        // The largest first index that still fills the four slots: 10 entries give 6, so entries 6
        // to 9 are shown; 3 entries give 0.
        maximum = std::max(cMsgLog::Instance()->Count() - kSlots, 0);
        position = 0;
        buttons.Clear();
        entrySpots.Clear();
        faces.Load("sys_if_log_face.mng");

        cMultiImage layout;
        layout.Load("sys_if_log.mng");
        screen.Draw(layout.GetImage("BASE"));
        for (int i = 0; i < kSlots; ++i) {
            faceRects[i] = layout.GetRect(StrFormat("FACE%d", i).c_str());
            textRects[i] = layout.GetRect(StrFormat("TEXT%d", i).c_str());
        }
        cursor.Load("sys_if_log_cur.png");
        bar = layout.GetRect("BAR");
        cursorX = bar.x;
        cursorY = 0;
        barTop = bar.y;
        // The pixels the cursor's top can move: a 200-high bar with a 20-high cursor gives 180.
        // Refresh and Input divide by it, so Open fails when it is not positive, and the buttons
        // then stay empty.
        travel = bar.h - cursor.GetImage().GetHeight();
        if (travel <= 0) {
            return false;
        }
        buttons = layout.GetSpotMap();
        buttons.EnableAll();
        cCanvas::SetTextFont(kFontFace, kLineHeight, false);
        cCanvas::SetTextColor(kTextColour);
        Refresh();
        return true;
    }

    void Close() override
    {
        buttons.Clear();
        entrySpots.Clear();
        cursor.Clear();
        faces.Clear();
    }

    bool Draw(cScreen& screen) override
    {
        for (int i = 0; i < kSlots; ++i) {
            cMsgLog::cData entry;
            cMsgLog::Instance()->Get(uint32_t(position + i), entry);
            const int32_t x = textRects[i].x;
            int32_t y = textRects[i].y;
            if (!entry.name.empty()) {
                screen.DrawText(entry.name.c_str(), x, y);
            }
            // A line is kept for the name even when the name is empty, so the text always starts
            // one line below the rectangle's top.
            y += kLineHeight;
            // Blank lines vanish: every piece is trimmed, and empty ones are not drawn.
            std::string rest = entry.text;
            while (!rest.empty()) {
                // StrSplit hands back the piece before the first newline and leaves the remainder
                // in rest; that is how the loop reaches its end.
                const std::string line = StrSplit(rest, "\n");
                if (!line.empty()) {
                    screen.DrawText(line.c_str(), x, y);
                    y += kLineHeight;
                }
            }
        }
        entrySpots.Draw(screen);
        buttons.Draw(screen);
        screen.DrawOffset(cursor, cursorX, cursorY);
        return true;
    }

    void Input(CommandId command) override
    {
        const char* button = buttons.GetHovered();
        // Copied: scrolling rebuilds the entry spots, and their names with them.
        const char* hovered = entrySpots.GetHovered();
        const bool onEntry = hovered != nullptr;
        const std::string entry = onEntry ? hovered : "";
        switch (command) {
        case CLICK:
            // UP pages towards older entries and DOWN towards newer ones. The voice check below
            // runs as well, on the entry that was read before the scroll.
            if (button && StrEqualNoCase(button, "UP")) {
                Scroll(+1);
            } else if (button && StrEqualNoCase(button, "DOWN")) {
                Scroll(-1);
            }
            if (onEntry) {
                cKernelSound::Instance()->PlayVoice(entry.c_str());
            }
            break;
        case PAGEUP: Scroll(+1); break;
        case PAGEDOWN: Scroll(-1); break;
        default: break;
        }
        // This runs after every command, not only CLICK: while the left button is held over the
        // bar, the pointer's height picks the position. The differences are 64-bit, so they cannot
        // overflow.
        cEvents* events = cEvents::Instance();
        const int64_t dx = int64_t(events->GetMouseX()) - bar.x;
        const int64_t dy = int64_t(events->GetMouseY()) - bar.y;
        if (events->IsButtonDown() && travel > 0 && dx >= 0 && dx < bar.w && dy >= 0 && dy < bar.h) {
            // The top of the bar is the oldest page. With maximum 10 and travel 180, dy 0 gives
            // 10, dy 90 gives 5 and dy 180 gives 0. Rows below travel give negative values, which
            // Refresh clamps to 0.
            position = int32_t(maximum - dy * maximum / travel);
            Refresh();
        }
    }

private:
    // Towards older entries (positive) or newer ones.
    void Scroll(int step)
    {
        position += step;
        Refresh();
    }

    // Clamps the position, puts the cursor where it stands on the bar (newest at the bottom)
    // and gives each shown entry with a face its click area.
    void Refresh()
    {
        position = std::clamp(position, 0, maximum);
        // Position 0 puts the cursor at the bottom and maximum puts it at the top. With travel 180
        // and maximum 10, position 5 gives barTop + 90. When maximum is 0, the cursor stays at the
        // bottom.
        const int64_t y = int64_t(barTop) + travel - (maximum > 0 ? int64_t(travel) * position / maximum : 0);
        cursorY = int32_t(std::clamp<int64_t>(y, INT32_MIN, INT32_MAX));
        entrySpots.Clear();
        for (int i = 0; i < kSlots; ++i) {
            cMsgLog::cData entry;
            if (!cMsgLog::Instance()->Get(uint32_t(position + i), entry) || entry.face.empty()) {
                continue;
            }
            // The face picture, placed on the slot's FACE rectangle, is both the mask and the look
            // of a spot named by the entry's voice, and Input plays that name on a click. Entries
            // past the log's end, and entries without a face, get no spot.
            cImage& face = faces.GetImage(entry.face.c_str());
            cCanvas area;
            area.Create(4, face.GetWidth(), face.GetHeight());
            area.SetPosition(faceRects[i].x, faceRects[i].y);
            area.Draw(face);
            entrySpots.Add(entry.voice.c_str(), "mask", area);
            entrySpots.Add(entry.voice.c_str(), "enable", area);
        }
        entrySpots.EnableAll();
    }

    cRect faceRects[kSlots];
    cRect textRects[kSlots];
    cRect bar;
    cSpritePlain cursor;
    cMultiImage faces;
    cSpotMap buttons;
    cSpotMap entrySpots;
    int32_t cursorX = 0;
    int32_t cursorY = 0;
    int32_t barTop = 0;
    int32_t travel = 0;
    int32_t position = 0;
    int32_t maximum = 0;
};

cLogBox* cLogBox::Instance()
{
    static impl instance;
    return &instance;
}
