/*
 * Makes the update program's child controls and gives each one the shared font. Button and
 * edit-box creation both go through cGUI::Create, which adds the child and visible styles, keeps
 * the returned handle and applies the font. cUIFont creates its font on the first Get and deletes
 * it in its destructor.
 */
#include "updater/gui.h"

namespace {

// Windows' "no id" for controls nobody asks by id.
constexpr uint16_t kNoControlId = 0xFFFF;

}  // namespace

cUIFont::~cUIFont()
{
    if (font) {
        platform::DeleteControlFont(font);
    }
}

platform::ControlFontHandle cUIFont::Get()
{
    if (!font) {
        // When creation fails, font stays 0, so every later Get tries again and ApplyUIFont hands
        // the control a 0 font.
        font = platform::CreateControlFont("ＭＳ ゴシック", -12, 0);
    }
    return font;
}

void ApplyUIFont(platform::ControlHandle control, cUIFont& font)
{
    if (control) {
        platform::SetControlFont(control, font.Get());
    }
}

void cGUI::SetText(const char* text)
{
    if (handle) {
        platform::SetControlText(handle, text);
    }
}

bool cGUI::Create(platform::ChildKind kind, platform::WindowId parent, uint16_t id, const char* text,
                  uint32_t style, uint32_t exStyle, int32_t x, int32_t y, int32_t width, int32_t height, cUIFont& font)
{
    platform::ControlParams params;
    params.kind = kind;
    params.parent = parent;
    params.id = id;
    params.text = text;
    params.style = style | platform::kWsChild | platform::kWsVisible;
    params.exStyle = exStyle;
    params.x = x;
    params.y = y;
    params.width = width;
    params.height = height;
    handle = platform::CreateControl(params);
    ApplyUIFont(handle, font);
    // A failed creation stores 0 in handle, so SetText and ApplyUIFont then do nothing with it.
    return handle != 0;
}

bool cGUI_Button::Create(platform::WindowId parent, uint16_t id, const char* text, int32_t x, int32_t y,
                         int32_t width, int32_t height, cUIFont& font)
{
    return cGUI::Create(platform::ChildKind::PushButton, parent, id, text, 0, 0, x, y, width, height, font);
}

bool cGUI_EditBox::Create(platform::WindowId parent, int32_t x, int32_t y, int32_t width, int32_t height,
                          uint32_t style, cUIFont& font)
{
    // Edit boxes take no id and start with empty text; the caller's kEs* style is ORed with the
    // child and visible bits in cGUI::Create.
    return cGUI::Create(platform::ChildKind::Edit, parent, kNoControlId, "", style, platform::kWsExClientEdge, x, y,
                        width, height, font);
}
