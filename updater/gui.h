#pragma once
#include "platform/dialogs/child_control.h"
#include "platform/windows/message.h"

#include <cstdint>

// The update program's controls and their one font. Controls belong to their parent window and
// go with it; these objects only name them.

// The font every control of the program uses, made on first use and deleted with its holder,
// which must go before the application ends.
class cUIFont {
public:
    cUIFont() = default;
    ~cUIFont();
    cUIFont(const cUIFont&) = delete;
    cUIFont& operator=(const cUIFont&) = delete;

    // 0 when no face could be found.
    platform::ControlFontHandle Get();

private:
    platform::ControlFontHandle font = 0;
};

// Gives the control the UI font; nothing for no control.
void ApplyUIFont(platform::ControlHandle control, cUIFont& font);

class cGUI {
public:
    cGUI() = default;
    virtual ~cGUI() = default;
    cGUI(const cGUI&) = delete;
    cGUI& operator=(const cGUI&) = delete;

    // Shift-JIS; nothing before the control exists.
    void SetText(const char* text);
    platform::ControlHandle GetHandle() const { return handle; }

protected:
    // A visible child control of parent with the UI font; true when it exists.
    bool Create(platform::ChildKind kind, platform::WindowId parent, uint16_t id, const char* text, uint32_t style,
                uint32_t exStyle, int32_t x, int32_t y, int32_t width, int32_t height, cUIFont& font);

    platform::ControlHandle handle = 0;
};

class cGUI_Button : public cGUI {
public:
    // A visible push button whose clicks send kWmCommand with id to parent.
    bool Create(platform::WindowId parent, uint16_t id, const char* text, int32_t x, int32_t y, int32_t width,
                int32_t height, cUIFont& font);
};

class cGUI_EditBox : public cGUI {
public:
    // A visible, empty edit box with the sunken frame; style adds kEs* bits. Its id is 0xFFFF.
    bool Create(platform::WindowId parent, int32_t x, int32_t y, int32_t width, int32_t height, uint32_t style,
                cUIFont& font);
};
