#pragma once
#include "platform/windows/message.h"

#include <cstdint>
#include <string>

// Menu bars and pop-up menus. They are plain models, safe to build before main() runs, and
// become Qt menus only when a bar is put on a window or a pop-up is shown. Item texts are
// Shift-JIS; the text after a tab shows as the shortcut column. Main thread only.
namespace platform {

using MenuId = uintptr_t;

MenuId CreateMenu();
MenuId CreatePopupMenu();
// Destroys the menu and the pop-ups appended to it; false for an unknown menu. A bar still on a
// window stays drawn there, inert, until the window goes.
bool DestroyMenu(MenuId menu);

bool AppendMenuItem(MenuId menu, uint32_t id, const char* sjisText);
bool AppendMenuSeparator(MenuId menu);
// The pop-up then belongs to the menu and goes with it; a pop-up joins one menu only.
bool AppendMenuPopup(MenuId menu, MenuId popup, const char* sjisText);

// By command id, searching the pop-ups of the menu too; false when no item has the id.
bool EnableMenuItem(MenuId menu, uint32_t id, bool enable);
bool CheckMenuItem(MenuId menu, uint32_t id, bool check);

struct MenuItemState {
    bool enabled = false;
    bool checked = false;
    std::string text;  // Shift-JIS, as appended
};
bool GetMenuItemState(MenuId menu, uint32_t id, MenuItemState& state);
// Items of the menu itself in order: the command id, 0 for a separator, the pop-up's MenuId for
// a pop-up. False past the end.
bool GetMenuItem(MenuId menu, int index, uintptr_t& idOrPopup, std::string& sjisText);

// Puts a menu bar along the top of a window, above its client area; menu 0 removes the bar.
// A bar moves from the window it was on. A chosen item is posted to the window as kWmCommand
// with the item's id (source 0).
bool SetMenu(WindowId window, MenuId menu);
MenuId GetMenu(WindowId window);
// Shows the changed bar of a window.
bool DrawMenuBar(WindowId window);
// The height of a menu bar in pixels.
int32_t GetMenuBarHeight();

// Shows a pop-up at a screen point and returns when it closes; a chosen item is posted to the
// owner as kWmCommand (source 0). A menu choice queued for pop-ups (input scripts, tests) is
// taken instead of showing anything. Returns the chosen id, 0 when dismissed.
uint32_t TrackPopupMenu(MenuId menu, int32_t x, int32_t y, WindowId owner);
void QueuePopupMenuChoice(uint32_t id);

}  // namespace platform
