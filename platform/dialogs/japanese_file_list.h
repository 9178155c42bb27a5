#pragma once

class QFileDialog;

namespace platform {

// Has the file list of one of Qt's own file dialogs write sizes and dates in the default
// locale's forms (Japanese, see SpeakJapanese): Qt writes them in the locale of the user's
// environment instead. Files the dialog's chosen filter shows are of the type the filter names
// ("セーブデータ" for "セーブデータ(*.sav)"), not of the system's type for their extension;
// folders, and files of a filter that takes any name ("*", "*.*"), keep the system's types. The
// dialog owns what this adds; call it before the dialog shows.
void UseJapaneseFileList(QFileDialog& dialog);

}  // namespace platform
