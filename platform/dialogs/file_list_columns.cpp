#include "platform/dialogs/file_list_columns.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QScreen>
#include <QTreeView>

#include <algorithm>

namespace platform {

namespace {

constexpr int kNameColumn = 0;

void Fit(QFileDialog& dialog, QTreeView& list)
{
    QHeaderView* header = list.header();
    int others = 0;
    for (int column = 0; column < header->count(); ++column) {
        if (!header->isSectionHidden(column)) {
            list.resizeColumnToContents(column);
            others += column == kNameColumn ? 0 : header->sectionSize(column);
        }
    }
    header->resizeSection(kNameColumn, std::max(header->sectionSize(kNameColumn), list.viewport()->width() - others));

    const int missing = header->length() - list.viewport()->width();
    const QScreen* screen = dialog.screen();
    if (missing <= 0 || !screen) {
        return;
    }
    const QRect room = screen->availableGeometry();
    const int frame = dialog.frameGeometry().width() - dialog.width();
    const int width = std::min(dialog.width() + missing, room.width() - frame);
    if (width <= dialog.width()) {
        return;
    }
    // Grown on both sides, so it stays centred over the window it was centred over, and kept on
    // the screen.
    const int left = dialog.x() - (width - dialog.width()) / 2;
    dialog.resize(width, dialog.height());
    dialog.move(std::clamp(left, room.left(), room.left() + room.width() - width - frame), dialog.y());
}

}  // namespace

void FitFileListColumns(QFileDialog& dialog)
{
    auto* list = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    auto* files = dialog.findChild<QFileSystemModel*>();
    if (!list || !files) {
        return;
    }
    // Queued, so the list has taken in the change before it is measured. The model reads folders
    // on a thread of its own: their rows have all arrived when it says a folder is loaded, and a
    // change of filter or order ends with a new layout.
    const auto fit = [&dialog, list] { Fit(dialog, *list); };
    QObject::connect(files, &QFileSystemModel::directoryLoaded, list, fit, Qt::QueuedConnection);
    QObject::connect(files, &QAbstractItemModel::layoutChanged, list, fit, Qt::QueuedConnection);
}

}  // namespace platform
