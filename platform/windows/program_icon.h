#pragma once
// Inside the platform only: window classes name their icon (WindowClass::icon).

class QIcon;

namespace platform {

// The icon of that name (kProgramIconName); a null icon for a null name or one that is not ours.
QIcon LoadProgramIcon(const char* name);

}  // namespace platform
