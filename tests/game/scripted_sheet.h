#pragma once
#include "game_window.h"
#include "platform/dialogs/property_sheet.h"

#include <functional>
#include <utility>

// Plays the player's part in the property sheets shown while it lives: the script runs once a
// sheet is shown and its start page built. When it goes, the main window has the focus back, as
// the window system gives it back when a dialog over it closes (see RefocusGameWindow).
class ScriptedSheet final : public platform::SheetHook {
public:
    explicit ScriptedSheet(std::function<void(platform::SheetId)> script) : script(std::move(script))
    {
        platform::SetSheetHook(this);
    }
    ~ScriptedSheet()
    {
        platform::SetSheetHook(nullptr);
        RefocusGameWindow();
    }
    ScriptedSheet(const ScriptedSheet&) = delete;
    ScriptedSheet& operator=(const ScriptedSheet&) = delete;

    void OnSheetShown(platform::SheetId sheet) override { script(sheet); }

private:
    std::function<void(platform::SheetId)> script;
};
