#include "platform/dialogs/japanese_file_list.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QRegularExpression>

#include <vector>

namespace platform {

namespace {

// The columns of Qt's file system model.
constexpr int kSizeColumn = 1;
constexpr int kTypeColumn = 2;
constexpr int kDateColumn = 3;

class JapaneseFileList final : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    // filter as the dialog lists it, "description (*.a *.b)"; its patterns are split and matched
    // as Qt's model matches them.
    void UseFilter(const QString& filter)
    {
        filterName.clear();
        patterns.clear();
        static const QRegularExpression described(QStringLiteral("^(.*)\\(([^()]*)\\)$"));
        const QRegularExpressionMatch parts = described.match(filter);
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (!parts.hasMatch() || !files) {
            return;
        }
        const Qt::CaseSensitivity caseSensitivity =
            (files->filter() & QDir::CaseSensitive) ? Qt::CaseSensitive : Qt::CaseInsensitive;
        static const QRegularExpression anyName(QStringLiteral("^[*?.]*$"));
        for (const QString& pattern : parts.captured(2).split(u' ', Qt::SkipEmptyParts)) {
            if (!anyName.match(pattern).hasMatch()) {
                patterns.push_back(QRegularExpression::fromWildcard(pattern, caseSensitivity));
            }
        }
        filterName = parts.captured(1).trimmed();
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (!files || role != Qt::DisplayRole) {
            return QIdentityProxyModel::data(index, role);
        }
        const QModelIndex entry = mapToSource(index);
        switch (index.column()) {
        case kSizeColumn:
            // Folders have no size to show.
            return files->isDir(entry) ? QString() : QLocale().formattedDataSize(files->size(entry));
        case kTypeColumn:
            return Filtered(*files, entry) ? filterName : QIdentityProxyModel::data(index, role);
        case kDateColumn:
            return QLocale().toString(files->lastModified(entry), QLocale::ShortFormat);
        default:
            return QIdentityProxyModel::data(index, role);
        }
    }

private:
    bool Filtered(const QFileSystemModel& files, const QModelIndex& entry) const
    {
        if (filterName.isEmpty() || files.isDir(entry)) {
            return false;
        }
        const QString name = files.fileName(entry.siblingAtColumn(0));
        for (const QRegularExpression& pattern : patterns) {
            if (pattern.match(name).hasMatch()) {
                return true;
            }
        }
        return false;
    }

    QString filterName;  // "" when the chosen filter names no type
    std::vector<QRegularExpression> patterns;
};

}  // namespace

void UseJapaneseFileList(QFileDialog& dialog)
{
    auto* list = new JapaneseFileList(&dialog);
    dialog.setProxyModel(list);
    // The filter box lists the dialog's filters as they are; it changes before the model's filter
    // does, whether the user or the program chooses.
    if (auto* filters = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"))) {
        QObject::connect(filters, &QComboBox::currentTextChanged, list, &JapaneseFileList::UseFilter);
        list->UseFilter(filters->currentText());
    }
}

}  // namespace platform
