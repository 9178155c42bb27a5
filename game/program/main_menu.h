#pragma once
#include "foundation/api_menu.h"
#include "game/program/command.h"

// The menu bar; one object in static storage, built before main() runs.
class cMainMenu : public cStateObserver {
public:
    cMainMenu();
    ~cMainMenu() override;

    void OnStateChanged() override;

    // Puts the bar on the strip (full screen) or on the main window, and checks WINDOW or
    // FULLSCREEN to match.
    static void Attach(bool fullScreen);
    static cMainMenu& Instance();
    platform::MenuId GetHandle() { return menu.GetHandle(); }

private:
    cAPI_Menu menu;
};

// The pop-up menu at the pointer; one object in static storage, built before main() runs.
class cSubMenu : public cStateObserver {
public:
    cSubMenu();
    ~cSubMenu() override;

    void OnStateChanged() override;

    // Shows the menu at the pointer; a choice arrives at the main window as a command message.
    static void Popup();
    static cSubMenu& Instance();
    platform::MenuId GetHandle() { return menu.GetHandle(); }

private:
    cAPI_PopupMenu menu;
};

// The items whose availability follows the game state; the others are never greyed.
inline constexpr CommandId kStateDependentItems[] = {QLOAD, QSAVE, SAVE, LOAD, WINDOW, FULLSCREEN, HIDE, LOG, AUTO, SKIP};
