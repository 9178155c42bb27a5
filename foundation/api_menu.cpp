/*
 * Wraps platform menus for a pop-up and a menu bar, each creating its menu on the first GetHandle
 * call, so item calls on a new object still have a menu to act on. A pop-up destroys its menu only
 * while it is owned, and appending it to a bar clears that flag.
 */
#include "foundation/api_menu.h"

cAPI_PopupMenu::~cAPI_PopupMenu()
{
    if (handle != 0 && owned) {
        platform::DestroyMenu(handle);
    }
}

platform::MenuId cAPI_PopupMenu::GetHandle()
{
    if (handle == 0) {
        handle = platform::CreatePopupMenu();
        owned = true;
    }
    return handle;
}

bool cAPI_PopupMenu::AppendItem(int id, const char* text)
{
    return platform::AppendMenuItem(GetHandle(), static_cast<uint32_t>(id), text);
}

bool cAPI_PopupMenu::AppendSeparator()
{
    return platform::AppendMenuSeparator(GetHandle());
}

void cAPI_PopupMenu::EnableItem(int id, bool enable)
{
    platform::EnableMenuItem(GetHandle(), static_cast<uint32_t>(id), enable);
}

cAPI_Menu::~cAPI_Menu()
{
    Destroy();
}

platform::MenuId cAPI_Menu::GetHandle()
{
    if (handle == 0) {
        handle = platform::CreateMenu();
    }
    return handle;
}

bool cAPI_Menu::AppendPopup(const char* text, cAPI_PopupMenu& popup)
{
    if (!platform::AppendMenuPopup(GetHandle(), popup.GetHandle(), text)) {
        return false;
    }
    // Cleared only after a successful append, so the pop-up's destructor leaves the menu to the
    // bar.
    popup.owned = false;
    return true;
}

void cAPI_Menu::EnableItem(int id, bool enable)
{
    platform::EnableMenuItem(GetHandle(), static_cast<uint32_t>(id), enable);
}

void cAPI_Menu::Destroy()
{
    if (handle != 0) {
        platform::DestroyMenu(handle);
        handle = 0;
    }
}
