/*
 * Turns a property-sheet page's window messages into calls on its virtual handlers, and wraps the
 * page window's controls in helpers that take a control id. DialogProc sends initialisation to
 * OnInit and the sheet's apply to OnApply and then OnClose. It sends the sheet's reset to OnClose
 * alone, commands and other notifications to OnCommand and OnNotify, and every horizontal scroll
 * to OnUpdate. When a handler reports a change, or a trackbar moves, the sheet is told that the
 * page changed. Every helper acts on the one window the page object was built for.
 */
#include "game/settings/option_page.h"

#include "platform/dialogs/dialog_controls.h"
#include "platform/dialogs/property_sheet.h"

platform::LResult cOptionPage::DialogProc(uint32_t message, platform::WParam wparam, platform::LParam lparam)
{
    switch (message) {
    case platform::kWmInitDialog:
        return OnInit() ? 1 : 0;
    case platform::kWmNotify: {
        const auto& header = *reinterpret_cast<const platform::NotifyHeader*>(lparam);
        if (header.code == platform::kPsnApply) {
            OnApply();
            OnClose();
        } else if (header.code == platform::kPsnReset) {
            OnClose();
        } else if (OnNotify(static_cast<int32_t>(wparam), header)) {
            platform::PropSheetChanged(window);
        }
        // Every notification counts as handled, whatever the handler returned.
        return 1;
    }
    case platform::kWmCommand:
        if (OnCommand(platform::LowWord(wparam), platform::HighWord(wparam))) {
            platform::PropSheetChanged(window);
        }
        return 1;
    // Any horizontal scroll, from whichever trackbar, marks the page changed without asking the
    // page.
    case platform::kWmHScroll:
        OnUpdate();
        platform::PropSheetChanged(window);
        return 1;
    default:
        return 0;
    }
}

bool cOptionPage::OnClose()
{
    // The base has nothing to undo; the sound and view pages override it to drop previews or stop
    // timers.
    return true;
}

void cOptionPage::SetTrackbarRange(int32_t id, int32_t maximum)
{
    platform::SetTrackbarRange(window, id, 0, maximum);
}

void cOptionPage::SetTrackbarPos(int32_t id, int32_t position)
{
    platform::SetTrackbarPos(window, id, position);
}

int32_t cOptionPage::GetTrackbarPos(int32_t id)
{
    return platform::GetTrackbarPos(window, id);
}

void cOptionPage::AddListString(int32_t id, const char* text, int32_t value)
{
    const int32_t index = platform::AddListString(window, id, text);
    // A negative index means the string was not added. A negative value leaves the item's data
    // untouched, which is why -1 is the default.
    if (index >= 0 && value >= 0) {
        platform::SetListItemData(window, id, index, value);
    }
}

void cOptionPage::SelectListString(int32_t id, const char* text)
{
    if (platform::SelectListString(window, id, text) < 0) {
        // With no match the first item is selected instead, so a stored setting missing from the
        // list still leaves a selection.
        platform::SetListSelection(window, id, 0);
    }
}

void cOptionPage::SelectListIndex(int32_t id, int32_t index)
{
    platform::SetListSelection(window, id, index);
}

int32_t cOptionPage::GetListIndex(int32_t id)
{
    return platform::GetListSelection(window, id);
}

int32_t cOptionPage::GetListValue(int32_t id)
{
    const int32_t index = platform::GetListSelection(window, id);
    return static_cast<int32_t>(platform::GetListItemData(window, id, index < 0 ? 0 : index));
}

void cOptionPage::SetCheck(int32_t id, bool checked)
{
    platform::CheckDialogButton(window, id, checked);
}

bool cOptionPage::GetCheck(int32_t id)
{
    return platform::IsDialogButtonChecked(window, id);
}

void cOptionPage::SetText(int32_t id, const char* text)
{
    platform::SetDialogItemText(window, id, text);
}

std::string cOptionPage::GetText(int32_t id)
{
    std::string text;
    platform::GetDialogItemText(window, id, text);
    return text;
}

void cOptionPage::EnableControl(int32_t id, bool enable)
{
    platform::EnableDialogItem(window, id, enable);
}

bool cOptionPage::HasControl(int32_t id)
{
    return platform::HasDialogItem(window, id);
}
