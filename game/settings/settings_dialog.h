#pragma once

// The settings dialog: a modal sheet of the pages "表示", "サウンド", "操作" and "バージョン情報",
// opened on one of them (0 view, 3 version). The music and ambience playing before it opens play
// again after it closes, test sounds replaced; the settings file is written whether the sheet was
// confirmed or cancelled. False when it could not be shown.
bool OpenSettingsDialog(int startPage);
