#pragma once
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileDialog>
#include <QHeaderView>
#include <QScreen>
#include <QTreeView>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

// What the detail list of one of Qt's file dialogs shows of each entry, by name: size, type and
// date (UTF-8). Waits until every entry named has been read with its type; empty when the list
// never shows them all.
inline std::map<std::string, std::vector<std::string>> ReadFileList(QFileDialog& dialog,
                                                                     const std::vector<std::string>& names)
{
    std::map<std::string, std::vector<std::string>> rows;
    auto* list = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!list) {
        return rows;
    }
    const auto complete = [&] {
        for (const std::string& name : names) {
            if (rows.count(name) == 0 || rows[name][1].empty()) {
                return false;
            }
        }
        return true;
    };
    for (const QDeadlineTimer deadline(30000); !deadline.hasExpired();) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        rows.clear();
        const QAbstractItemModel* model = list->model();
        for (int row = 0; row < model->rowCount(list->rootIndex()); ++row) {
            const auto text = [&](int column) {
                return model->index(row, column, list->rootIndex()).data().toString().toStdString();
            };
            rows[text(0)] = {text(1), text(2), text(3)};
        }
        if (complete()) {
            return rows;
        }
    }
    return {};
}

// Where the detail list of one of Qt's file dialogs shows less than its texts: a column narrower
// than its header and rows need (as the list measures them), columns wider than the list while
// the dialog could still grow on its screen, or a dialog reaching outside the screen. Waits until
// nothing falls short; "" then, else what still does when the wait ends.
inline std::string FileListShortfalls(QFileDialog& dialog)
{
    auto* list = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!list || !dialog.screen()) {
        return "no detail list on a screen";
    }
    QHeaderView* header = list->header();
    std::string shortfalls;
    for (const QDeadlineTimer deadline(10000); !deadline.hasExpired();) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        shortfalls.clear();
        for (int column = 0; column < header->count(); ++column) {
            // Public in the base class, protected in the tree view.
            const int needed = std::max(static_cast<QAbstractItemView*>(list)->sizeHintForColumn(column),
                                        header->sectionSizeHint(column));
            if (!header->isSectionHidden(column) && header->sectionSize(column) < needed) {
                shortfalls += "column " + std::to_string(column) + ": " + std::to_string(header->sectionSize(column)) +
                              " < " + std::to_string(needed) + "; ";
            }
        }
        const QRect screen = dialog.screen()->availableGeometry();
        if (header->length() > list->viewport()->width() && dialog.frameGeometry().width() < screen.width()) {
            shortfalls += "columns " + std::to_string(header->length()) + " > list " +
                          std::to_string(list->viewport()->width()) + "; ";
        }
        if (!screen.contains(dialog.frameGeometry())) {
            shortfalls += "dialog outside the screen";
        }
        if (shortfalls.empty()) {
            return shortfalls;
        }
    }
    return shortfalls;
}
