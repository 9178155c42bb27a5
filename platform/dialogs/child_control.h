#pragma once
#include "platform/windows/message.h"

#include <cstdint>
#include <string>

// Child controls placed at pixel rectangles in an engine window's client area: push buttons and
// edit boxes, as Qt widgets owned by the window's widget. A control goes with its window; its
// handle then answers nothing. Texts are Shift-JIS. Main thread only.
//
// A click on a push button sends kWmCommand to the parent window at once, with wparam
// id | kBnClicked << 16 and lparam the control's handle. Only the user's clicks notify.
namespace platform {

using ControlHandle = uint32_t;  // 0 is none; handles are never reused
using ControlFontHandle = uint32_t;

enum class ChildKind { PushButton, Edit };

// Edit box styles; the others are ignored.
inline constexpr uint32_t kEsMultiline = 0x0004;
inline constexpr uint32_t kEsReadOnly = 0x0800;
inline constexpr uint32_t kWsVScroll = 0x00200000u;
// Extended style: the sunken frame around an edit box.
inline constexpr uint32_t kWsExClientEdge = 0x00000200u;

inline constexpr uint16_t kBnClicked = 0;

struct ControlParams {
    ChildKind kind = ChildKind::PushButton;
    WindowId parent = 0;
    uint16_t id = 0;
    const char* text = nullptr;  // Shift-JIS; null for none
    uint32_t style = 0;          // kWsVisible shows the control at once; kEs* for edit boxes
    uint32_t exStyle = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
};

// 0 when the parent is no live window or the text is no CP932.
ControlHandle CreateControl(const ControlParams& params);
bool IsControl(ControlHandle control);
// The first live control of the window with that id; 0 when none.
ControlHandle FindControl(WindowId parent, uint16_t id);

// An edit box keeps the text as given, line breaks (CR LF) included, and shows it with tab stops
// eight average characters apart; it wraps at its width unless it is a single line.
bool SetControlText(ControlHandle control, const char* sjisText);
bool GetControlText(ControlHandle control, std::string& sjisText);

// A font for controls: the face (Shift-JIS; Windows face names resolve to the installed face
// standing in for them) found through fontconfig, height < 0 the em height in pixels, > 0 the
// cell height, 0 the desktop's size; weight 700 or more bold. 0 when no face is found.
ControlFontHandle CreateControlFont(const char* sjisFace, int32_t height, int32_t weight);
// Controls using the font keep what they show.
bool DeleteControlFont(ControlFontHandle font);
bool SetControlFont(ControlHandle control, ControlFontHandle font);

// The desktop's colour behind dialogs and buttons, 0x00RRGGBB, for window class backgrounds.
uint32_t GetButtonFaceColor();

}  // namespace platform
