/*
 * Carries out the input script's property-sheet steps: each call looks up the newest open sheet
 * afresh and passes it on, so nothing is kept between steps.
 */
#include "platform/input_script/input_script_sheet.h"

#include "platform/dialogs/message_box.h"
#include "platform/dialogs/property_sheet.h"

namespace platform {

bool IsSheetOpen()
{
    return GetNewestSheet() != 0;
}

void GrabNewestSheet(const std::string& nativePath)
{
    Frame frame;
    // No picture is written when the grab fails.
    if (GrabSheet(GetNewestSheet(), frame)) {
        SaveFramePng(frame, nativePath.c_str());
    }
}

void ShowNewestSheetPage(int32_t index)
{
    SelectSheetPage(GetNewestSheet(), index);
}

void PressNewestSheetButton(bool ok)
{
    PressSheetButton(GetNewestSheet(), ok ? kIdOk : kIdCancel);
}

}  // namespace platform
