#pragma once
#include "platform/dialogs/dialog_template.h"
#include "platform/windows/window_host.h"

#include <cstdint>

// A modal property sheet: pages on tabs, all as large as the largest, each built from its
// template when first shown, with the buttons OK and Cancel. OK sends kPsnApply to every page
// built so far, in page order; Cancel, Escape and the window's close box send kPsnReset to them.
// Main thread only.
namespace platform {

// An open sheet: an id into the platform's table, 0 for none; ids are never reused.
using SheetId = uint32_t;

struct SheetPage {
    const DialogTemplate* dialog;
    DialogProc proc;
};

struct SheetHeader {
    WindowId parent = 0;      // 0: the sheet has no owner
    const char* caption = nullptr;  // CP932
    const SheetPage* pages = nullptr;
    int32_t pageCount = 0;
    int32_t startPage = 0;    // the first page when outside the pages
};

// Shows the sheet and returns when it closes: 1 when confirmed, 0 when cancelled, -1 when it
// could not be shown (no pages). The pages' procedures run inside.
int32_t PropertySheet(const SheetHeader& header);

// A page tells its sheet that its data changed. The sheet has no Apply button, so this is only
// recorded.
void PropSheetChanged(DialogId page);
bool IsPageChanged(DialogId page);

// A stand-in for the player, for tests and tools: called inside PropertySheet once the sheet is
// shown and its start page built. A sheet still open when it returns is cancelled.
class SheetHook {
public:
    virtual void OnSheetShown(SheetId sheet) = 0;

protected:
    ~SheetHook() = default;
};
// Installs a borrowed hook (null: none); it must outlive its installation.
void SetSheetHook(SheetHook* hook);

// The sheet opened last of those open; 0 when none is.
SheetId GetNewestSheet();
// The page at an index once it has been built, else 0.
DialogId GetSheetPage(SheetId sheet, int32_t index);
int32_t GetSheetCurrentPage(SheetId sheet);  // -1 for a sheet that is not open
// As a click on the page's tab or on a button (kIdOk, kIdCancel) would.
bool SelectSheetPage(SheetId sheet, int32_t index);
bool PressSheetButton(SheetId sheet, int32_t button);
// The sheet's window as it would show on the screen.
bool GrabSheet(SheetId sheet, Frame& frame);

}  // namespace platform
