#pragma once

class QFileDialog;

namespace platform {

// Has the detail list of one of Qt's own file dialogs size its columns to what they show, header
// and rows, each time it has been filled or reordered, and widen the dialog as far as its screen
// allows to show them all: Qt gives the columns fixed widths made for short English texts, too
// narrow for Japanese sizes, types and dates. The name column also takes what room the list has
// left. Widths the dialog kept from its last use give way. Call it before the dialog shows.
void FitFileListColumns(QFileDialog& dialog);

}  // namespace platform
