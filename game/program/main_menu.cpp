/*
 * Builds the menu bar and the pointer's pop-up menu from fixed command lists, and greys their
 * state-dependent items whenever OnStateChanged is called. Both menus are file-level objects
 * reached through Instance. Attach moves the bar between the main window and the strip window.
 * Popup refreshes the screen-mode checks from the saved option and shows the pop-up at the
 * pointer.
 */
#include "game/program/main_menu.h"

#include "game/program/main_window.h"
#include "game/settings/option.h"
#include "platform/windows/menu.h"
#include "platform/windows/pointer.h"

namespace {

// 0 stands for a separator.
constexpr CommandId kFileItems[] = {SAVE, LOAD, NONE, QSAVE, QLOAD, NONE, TITLE, NONE, QUIT};
constexpr CommandId kViewItems[] = {AUTO, SKIP, NONE, LOG, HIDE, NONE, WINDOW, FULLSCREEN, NONE, CONFIG};
constexpr CommandId kHelpItems[] = {HOMEPAGE, HELP, NONE, VERSION};
constexpr CommandId kPopupItems[] = {QSAVE, QLOAD, NONE,   SAVE,       LOAD,   NONE,  AUTO,  SKIP, NONE,
                                     HIDE,  LOG,   CONFIG, NONE,       FULLSCREEN, WINDOW, NONE, TITLE, QUIT};

// Items appear in the array's order, and each id serves both as the command sent when it is chosen
// and as the key for its menu text.
template <size_t N>
void AppendItems(cAPI_PopupMenu& popup, const CommandId (&items)[N])
{
    for (CommandId id : items) {
        if (id == NONE) {
            popup.AppendSeparator();
        } else {
            popup.AppendItem(id, GetCommandMenuText(id));
        }
    }
}

// Instance, Attach and Popup all act on these two objects, so the menus the observers update are
// the ones that are shown.
cMainMenu gMainMenu;
cSubMenu gSubMenu;

}  // namespace

cMainMenu::cMainMenu()
{
    cAPI_PopupMenu file;
    cAPI_PopupMenu view;
    cAPI_PopupMenu help;
    AppendItems(file, kFileItems);
    menu.AppendPopup("ファイル", file);
    AppendItems(view, kViewItems);
    menu.AppendPopup("表示", view);
    AppendItems(help, kHelpItems);
    menu.AppendPopup("ヘルプ", help);
    // Greys items to match the state at construction, before any state change is reported.
    OnStateChanged();
}

cMainMenu::~cMainMenu() = default;

void cMainMenu::OnStateChanged()
{
    for (CommandId id : kStateDependentItems) {
        menu.EnableItem(id, IsCommandEnabled(id));
    }
}

cMainMenu& cMainMenu::Instance()
{
    return gMainMenu;
}

void cMainMenu::Attach(bool fullScreen)
{
    platform::WindowId main = cMainWindow::Instance()->GetHandle().Get();
    platform::WindowId strip = cMenuWindow::Instance()->GetHandle().Get();
    platform::MenuId bar = gMainMenu.GetHandle();
    // The bar is set only on the target; the other window gets menu 0, so for Attach(true) the
    // main window loses its bar and the strip gets it and is redrawn.
    platform::WindowId target = fullScreen ? strip : main;
    platform::SetMenu(fullScreen ? main : strip, 0);
    platform::SetMenu(target, bar);
    platform::DrawMenuBar(target);
    platform::CheckMenuItem(bar, WINDOW, !fullScreen);
    platform::CheckMenuItem(bar, FULLSCREEN, fullScreen);
}

cSubMenu::cSubMenu()
{
    AppendItems(menu, kPopupItems);
}

cSubMenu::~cSubMenu() = default;

void cSubMenu::OnStateChanged()
{
    for (CommandId id : kStateDependentItems) {
        menu.EnableItem(id, IsCommandEnabled(id));
    }
}

cSubMenu& cSubMenu::Instance()
{
    return gSubMenu;
}

void cSubMenu::Popup()
{
    int32_t x = 0;
    int32_t y = 0;
    platform::GetCursorPos(x, y);
    platform::MenuId handle = gSubMenu.GetHandle();
    // The checks are set from the option on every showing, since Attach only checks the bar's
    // items.
    bool fullScreen = gOption.GetScreenMode();
    platform::CheckMenuItem(handle, WINDOW, !fullScreen);
    platform::CheckMenuItem(handle, FULLSCREEN, fullScreen);
    platform::TrackPopupMenu(handle, x, y, cMainWindow::Instance()->GetHandle().Get());
}
