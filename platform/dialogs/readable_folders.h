#pragma once
#include <QList>
#include <QString>
#include <QUrl>

#include <string>
#include <utility>
#include <vector>

class QFileDialog;

// Qt's file dialogs list only names that are UTF-8, and cannot open a folder whose path is not.
// Such a folder (named in Shift-JIS bytes, as archives unpacked on Linux leave them) reaches a
// dialog through a symbolic link in a private folder of this process, named as the folder reads
// (ShownName); a path the dialog gives under a link is turned back into the folder's own bytes.
// The links go with this object. Main thread only.
namespace platform {

class ReadableFolders {
public:
    ReadableFolders() = default;
    ~ReadableFolders();
    ReadableFolders(const ReadableFolders&) = delete;
    ReadableFolders& operator=(const ReadableFolders&) = delete;

    // The path the dialog can show for an absolute path of the system's: the path itself when it
    // is UTF-8, else below a link to its last folder that is not.
    QString Shown(const std::string& nativePath);
    // The system's path of a path the dialog gave.
    std::string Native(const QString& path) const;
    // Keeps the dialog's side bar listing, after its own places, every folder of the folder it
    // shows whose name is not UTF-8, through its link. The dialog must not outlive this object.
    void Attach(QFileDialog& dialog);

private:
    // "" when no link can be made.
    std::string LinkTo(const std::string& nativeFolder);
    void ListHiddenFolders(QFileDialog& dialog, const QString& shownFolder);

    std::string privateFolder;  // made with the first link
    std::vector<std::pair<std::string, std::string>> links;  // folder, link to it
    QList<QUrl> ownPlaces;
};

}  // namespace platform
