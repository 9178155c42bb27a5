#pragma once
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileDialog>
#include <QTreeView>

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
