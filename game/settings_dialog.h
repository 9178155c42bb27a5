#pragma once

// The settings dialog: a modal sheet opened on one of its pages (0 view, 3 version). It writes
// the settings file when it closes. False when it could not be shown.
bool OpenSettingsDialog(int startPage);
