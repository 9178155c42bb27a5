#pragma once
// The input script's steps on a property sheet, kept apart from the rest of the script, which
// knows nothing of dialog templates.
#include <cstdint>
#include <string>

namespace platform {

bool IsSheetOpen();
// Each acts on the newest open sheet and does nothing when none is open.
void GrabNewestSheet(const std::string& nativePath);
void ShowNewestSheetPage(int32_t index);
void PressNewestSheetButton(bool ok);

}  // namespace platform
