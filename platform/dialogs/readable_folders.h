#pragma once
#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <QUrl>

#include <string>
#include <utility>
#include <vector>

class QComboBox;
class QEvent;
class QFileDialog;
class QObject;

// Qt's file dialogs list only names that are UTF-8, and cannot open a folder whose path is not.
// Such a folder (named in Shift-JIS bytes, as archives unpacked on Linux leave them) reaches a
// dialog through a symbolic link in a private folder of this process, named as the folder reads
// (ShownName); a path the dialog gives under a link is turned back into the folder's own bytes.
// Qt walks the text of its paths: up from a link it would go into the private folder, and its
// address bar and side bar would show the links' paths. Attached to a dialog, this object takes
// those ways over, so that the dialog goes, shows and gives only real places, read as their real
// paths read. The links go with this object. Main thread only.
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
    // The system's path a dialog chose with a path it gave, absolute, "." and ".." taken away by
    // name from the real folder; "" for a place of the private folder, which is no real place.
    std::string Chosen(const QString& path) const;
    // Takes over the dialog's ways up (its up arrow and its key Alt+Up, Ctrl+Up, Backspace in its
    // list), the list of parent folders of its address bar, and the texts of the address bar and
    // the side bar; keeps the side bar listing, after the dialog's own places, the folders on the
    // way to the one shown and in it whose names are not UTF-8, through their links, the one shown
    // highlighted; and turns any way into the private folder back to the real place it came from.
    // The dialog must not outlive this object.
    void Attach(QFileDialog& dialog);
    // Before the dialog goes, once what it chose has been read: Qt keeps the dialog's places,
    // the folders it visited and its last folder in the user's settings, for every later dialog
    // of any program; these are put back to real places, as no link outlives this object.
    void Detach(QFileDialog& dialog);
    // For the dialog's accept, before Qt's: a typed path ("..", "../x", "/a/b") is taken from the
    // real folder, the dialog going to the folder it names; false when the dialog must not accept
    // now (it went to a folder instead, or would take a name inside the private folder).
    bool Accepts(QFileDialog& dialog);

private:
    // "" when no link can be made.
    std::string LinkTo(const std::string& nativeFolder);
    // Whether a system's path lies in the private folder and not through a link.
    bool IsPrivate(const std::string& native) const;
    // The real place the dialog came into a private place from.
    std::string PlaceBehind(const std::string& native) const;
    // The path as a person reads it: the real path, a name that is not UTF-8 read as Shift-JIS.
    QString Readable(const QString& shown) const;
    void GoTo(QFileDialog& dialog, const std::string& nativeFolder);
    void GoUp(QFileDialog& dialog);
    void FolderShown(QFileDialog& dialog, const QString& shown);
    void ListPlaces(QFileDialog& dialog, const QString& shown);
    void ShowParents(QFileDialog& dialog, QComboBox& addressBar);
    bool Intercepts(QFileDialog& dialog, QObject* watched, QEvent* event);

    std::string privateFolder;  // made with the first link
    std::vector<std::pair<std::string, std::string>> links;  // folder, link to it
    QList<QUrl> ownPlaces;
    bool detached = false;
    QObject* hook = nullptr;   // the dialog's, which watches the dialog's parts
    QElapsedTimer listOpened;  // since a press on the address bar opened its list
};

}  // namespace platform
