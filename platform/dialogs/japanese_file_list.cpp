#include "platform/dialogs/japanese_file_list.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLocale>

namespace platform {

namespace {

// The columns of Qt's file system model.
constexpr int kSizeColumn = 1;
constexpr int kDateColumn = 3;

class JapaneseFileList final : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override
    {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (!files || role != Qt::DisplayRole || (index.column() != kSizeColumn && index.column() != kDateColumn)) {
            return QIdentityProxyModel::data(index, role);
        }
        const QModelIndex entry = mapToSource(index);
        if (index.column() == kDateColumn) {
            return QLocale().toString(files->lastModified(entry), QLocale::ShortFormat);
        }
        // Folders have no size to show.
        return files->isDir(entry) ? QString() : QLocale().formattedDataSize(files->size(entry));
    }
};

}  // namespace

void UseJapaneseFileList(QFileDialog& dialog)
{
    dialog.setProxyModel(new JapaneseFileList(&dialog));
}

}  // namespace platform
