#pragma once
#include "platform/windows/menu.h"

// A pop-up menu and a menu bar, each owning its platform menu. Item ids are command ids.
class cAPI_PopupMenu {
public:
    cAPI_PopupMenu() = default;
    // Destroys the menu only while it is still owned (not appended to a bar).
    ~cAPI_PopupMenu();
    cAPI_PopupMenu(const cAPI_PopupMenu&) = delete;
    cAPI_PopupMenu& operator=(const cAPI_PopupMenu&) = delete;

    // Made on first use; the object owns it from then on.
    platform::MenuId GetHandle();
    bool AppendItem(int id, const char* text);
    bool AppendSeparator();
    void EnableItem(int id, bool enable);

private:
    friend class cAPI_Menu;
    platform::MenuId handle = 0;
    bool owned = false;
};

class cAPI_Menu {
public:
    cAPI_Menu() = default;
    ~cAPI_Menu();
    cAPI_Menu(const cAPI_Menu&) = delete;
    cAPI_Menu& operator=(const cAPI_Menu&) = delete;

    platform::MenuId GetHandle();
    // On success the bar owns the pop-up and destroys it with itself; on failure it stays the
    // pop-up object's own.
    bool AppendPopup(const char* text, cAPI_PopupMenu& popup);
    void EnableItem(int id, bool enable);
    void Destroy();

private:
    platform::MenuId handle = 0;
};
