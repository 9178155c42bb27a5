#include "game/settings_dialog.h"

// The dialog's pages do not exist yet: nothing is shown and nothing is saved.
bool OpenSettingsDialog(int)
{
    return false;
}
