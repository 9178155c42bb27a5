#pragma once
#include "platform/windows/message.h"

#include <cstddef>
#include <cstdint>

// Dialog pages described as data: each control's kind, id, text and rectangle in dialog units.
// One builder places the controls from such a table (property_sheet.h shows the pages) and the
// page's procedure receives the messages below. A horizontal dialog unit is a quarter of the
// dialog font's average character width, a vertical one an eighth of its height, so a page keeps
// its proportions whatever font stands in for the face it names.
namespace platform {

// A page that has been built: an id into the platform's table, 0 for none; ids are never reused.
using DialogId = uint32_t;

enum class ControlKind : uint8_t {
    GroupBox,      // a frame with its text as title
    Label,         // static text, wrapped at its width
    Button,        // a push button
    CheckBox,
    RadioButton,   // the radio buttons of one page form one group
    Trackbar,      // a horizontal slider without a scale
    DropDownList,  // a list to choose from, not editable; the height includes the open list
    ListView,      // one column of items without a header, with a border
    Edit,          // one line of editable text
    Surface,       // a plain child window the page paints pixels into
};

inline constexpr uint32_t kControlRightAligned = 0x1;  // labels
inline constexpr uint32_t kControlDisabled = 0x2;      // greyed from the start

// The id of a control that nobody looks up.
inline constexpr int32_t kNoControlId = -1;

struct DialogControl {
    ControlKind kind;
    int32_t id;
    const char* text;  // CP932; null for none
    int16_t x;         // dialog units from the page's top-left corner
    int16_t y;
    int16_t width;
    int16_t height;
    uint32_t flags = 0;
};

struct DialogTemplate {
    const char* caption;  // CP932: the title of the page's tab
    int16_t width;        // dialog units
    int16_t height;
    const char* fontFace;  // CP932; the face is found through the font service
    int32_t pointSize;
    const DialogControl* controls;
    size_t controlCount;
};

// What a page's procedure receives. Every message about a control comes from a player's action
// (or from the stand-ins for one in dialog_controls.h), never from a change the program makes.
using DialogProc = LResult (*)(DialogId dialog, uint32_t message, WParam wparam, LParam lparam);

inline constexpr uint32_t kWmNotify = 0x004E;      // wparam: control id (0 from the sheet); lparam: NotifyHeader*
inline constexpr uint32_t kWmInitDialog = 0x0110;  // once, before the page is first shown
// kWmCommand (message.h): wparam control id | code << 16, lparam 0.
inline constexpr uint32_t kWmHScroll = 0x0114;     // a trackbar moved: wparam kTbThumbPosition | position << 16,
                                                   // lparam its control id

inline constexpr uint16_t kBnClicked = 0;        // buttons, check boxes, radio buttons
inline constexpr uint16_t kCbnSelChange = 1;     // drop-down lists
inline constexpr uint16_t kEnChange = 0x0300;    // edit controls
inline constexpr uint16_t kTbThumbPosition = 4;

// Notification codes.
inline constexpr int32_t kLvnItemChanged = -101;  // lparam: ListViewNotify*
inline constexpr int32_t kPsnApply = -202;        // the sheet was confirmed
inline constexpr int32_t kPsnReset = -203;        // the sheet was cancelled

struct NotifyHeader {
    DialogId from = 0;
    uintptr_t idFrom = 0;
    int32_t code = 0;
};

// A list view's state image (0 none, 1 box off, 2 box on) sits in these bits of an item's state.
inline constexpr uint32_t kStateImageMask = 0xF000;
inline constexpr uint32_t kStateImageShift = 12;

struct ListViewNotify {
    NotifyHeader header;
    int32_t item = 0;
    uint32_t newState = 0;
    uint32_t oldState = 0;
};

}  // namespace platform
