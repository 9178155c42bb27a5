#include "platform/dialogs/readable_folders.h"

#include "platform/files/file_system.h"
#include "platform/text/codepage.h"
#include "platform/text/qt_convert.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QListView>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QToolButton>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string_view>

namespace platform {

namespace {

std::vector<std::string_view> Components(std::string_view path)
{
    std::vector<std::string_view> parts;
    for (size_t start = 0; start < path.size();) {
        size_t end = std::min(path.find('/', start), path.size());
        if (end > start) {
            parts.push_back(path.substr(start, end - start));
        }
        start = end + 1;
    }
    return parts;
}

std::string Joined(const std::vector<std::string_view>& parts, size_t from, size_t to)
{
    std::string path;
    for (size_t i = from; i < to; ++i) {
        path.append("/").append(parts[i]);
    }
    return path;
}

// The name a link to a folder gets: how the folder's name reads, in UTF-8.
std::string ReadableName(std::string_view name)
{
    std::string utf8;
    if (!Cp932ToUtf8(ShownName(name), utf8) || utf8.empty() || utf8 == "." || utf8 == "..") {
        return "folder";
    }
    return utf8;
}

// Whether path is folder or lies below it.
bool IsWithin(std::string_view path, std::string_view folder)
{
    return path.compare(0, folder.size(), folder) == 0 && (path.size() == folder.size() || path[folder.size()] == '/');
}

// The folder that holds an absolute path; "" for the root.
std::string ParentOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (path == "/" || slash == std::string::npos) {
        return {};
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

PathKind KindOf(const std::string& native)
{
    std::string engine;
    return ToEnginePath(native, engine) ? GetPathKind(engine) : PathKind::Missing;
}

// The role under which the lists of places of Qt's dialogs (the side bar, the address bar) keep
// each entry's place.
constexpr int kPlaceRole = Qt::UserRole + 1;

// Hands the events of the objects it watches to a handler, whose true takes the event.
class EventHook final : public QObject {
public:
    EventHook(QObject* parent, std::function<bool(QObject*, QEvent*)> handler)
        : QObject(parent), handler(std::move(handler))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override { return handler(watched, event); }

private:
    std::function<bool(QObject*, QEvent*)> handler;
};

// Whether a place lies in a private folder of links, of this run or of an earlier one (and of
// earlier versions, whose private folders were not hidden), which Qt's settings may still hold.
bool IsInLinkFolder(const QString& path)
{
    for (const QString& name : path.split(u'/')) {
        if (name.startsWith(QStringLiteral("VeskVosk-folders-")) || name.startsWith(QStringLiteral(".VeskVosk-folders-"))) {
            return true;
        }
    }
    return false;
}

// Qt writes the path of each place into its list of places (the address bar's whole, the side
// bar's tip) and writes it again whenever the file system model changes: each time, and at once,
// it is written over with the real path's reading.
void ReadAsReal(QAbstractItemModel& places, int role, const std::function<QString(const QString&)>& readable)
{
    const auto rewrite = [&places, role, readable](const QModelIndex& first, const QModelIndex& last) {
        for (int row = first.row(); row <= last.row(); ++row) {
            const QModelIndex entry = places.index(row, 0);
            const QUrl place = entry.data(kPlaceRole).toUrl();
            const QString text = place.isLocalFile() ? readable(place.toLocalFile()) : QString();
            if (!text.isEmpty() && entry.data(role).toString() != text) {
                places.setData(entry, text, role);
            }
        }
    };
    QObject::connect(&places, &QAbstractItemModel::dataChanged, &places, rewrite);
    if (places.rowCount() > 0) {
        rewrite(places.index(0, 0), places.index(places.rowCount() - 1, 0));
    }
}

}  // namespace

ReadableFolders::~ReadableFolders()
{
    for (const auto& [folder, link] : links) {
        unlink(link.c_str());
        rmdir(link.substr(0, link.rfind('/')).c_str());
    }
    if (!privateFolder.empty()) {
        rmdir(privateFolder.c_str());
    }
}

QString ReadableFolders::Shown(const std::string& nativePath)
{
    const std::vector<std::string_view> parts = Components(nativePath);
    size_t last = parts.size();
    while (last > 0 && IsUtf8(parts[last - 1])) {
        --last;
    }
    std::string shown = nativePath;
    if (last > 0) {
        std::string link = LinkTo(Joined(parts, 0, last));
        if (!link.empty()) {
            shown = link + Joined(parts, last, parts.size());
        }
    }
    return QFile::decodeName(QByteArray::fromStdString(shown));
}

std::string ReadableFolders::Native(const QString& path) const
{
    const std::string bytes = QFile::encodeName(path).toStdString();
    for (const auto& [folder, link] : links) {
        if (IsWithin(bytes, link)) {
            return folder + bytes.substr(link.size());
        }
    }
    return bytes;
}

std::string ReadableFolders::Chosen(const QString& path) const
{
    std::string engine;
    std::string native;
    if (path.isEmpty() || !ToEnginePath(Native(path), engine) || !AbsoluteNativePath(engine, native) ||
        IsPrivate(native)) {
        return {};
    }
    return native;
}

void ReadableFolders::Attach(QFileDialog& dialog)
{
    for (const QUrl& place : dialog.sidebarUrls()) {
        if (!IsInLinkFolder(place.toLocalFile())) {
            ownPlaces.append(place);
        }
    }
    if (auto* files = dialog.findChild<QFileSystemModel*>()) {
        QObject::connect(files, &QFileSystemModel::rootPathChanged, &dialog,
                         [this, &dialog](const QString& shown) { FolderShown(dialog, shown); });
    }
    // Qt goes up by the text of the path shown, which from a link is the private folder.
    const auto up = [this, &dialog] { GoUp(dialog); };
    if (auto* button = dialog.findChild<QToolButton*>(QStringLiteral("toParentButton"))) {
        QObject::disconnect(button, nullptr, &dialog, nullptr);
        QObject::connect(button, &QToolButton::clicked, &dialog, up);
    }
    // Ctrl+Up; Alt+Up is the up arrow's own key.
    if (auto* action = dialog.findChild<QAction*>(QStringLiteral("qt_goto_parent_action"))) {
        QObject::disconnect(action, nullptr, &dialog, nullptr);
        QObject::connect(action, &QAction::triggered, &dialog, up);
    }
    hook = new EventHook(&dialog, [this, &dialog](QObject* watched, QEvent* event) {
        return Intercepts(dialog, watched, event);
    });
    for (const QString& name : {QStringLiteral("listView"), QStringLiteral("treeView"), QStringLiteral("lookInCombo")}) {
        if (auto* widget = dialog.findChild<QWidget*>(name)) {
            widget->installEventFilter(hook);
        }
    }

    const auto readable = [this](const QString& shown) { return Readable(shown); };
    if (auto* addressBar = dialog.findChild<QComboBox*>(QStringLiteral("lookInCombo"))) {
        ReadAsReal(*addressBar->model(), Qt::DisplayRole, readable);
    }
    if (auto* sideBar = dialog.findChild<QListView*>(QStringLiteral("sidebar"))) {
        ReadAsReal(*sideBar->model(), Qt::ToolTipRole, readable);
    }
    FolderShown(dialog, dialog.directory().absolutePath());
}

void ReadableFolders::Detach(QFileDialog& dialog)
{
    detached = true;
    if (hook) {
        QCoreApplication::instance()->removeEventFilter(hook);
    }
    // The last folder: the one shown, or the nearest above it whose path Qt can hold.
    std::string folder = Native(dialog.directory().absolutePath());
    while (!folder.empty() && !IsUtf8(folder)) {
        folder = ParentOf(folder);
    }
    if (!folder.empty()) {
        dialog.setDirectory(QFile::decodeName(QByteArray::fromStdString(folder)));
    }
    QStringList history = dialog.history();
    history.removeIf([](const QString& place) { return IsInLinkFolder(place); });
    dialog.setHistory(history);
    dialog.setSidebarUrls(ownPlaces);
}

bool ReadableFolders::Accepts(QFileDialog& dialog)
{
    auto* nameField = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    const QString typed = nameField ? nameField->text() : QString();
    const std::string folder = Native(dialog.directory().absolutePath());
    if (typed == QStringLiteral("..")) {
        GoUp(dialog);
        const QSignalBlocker quiet(nameField);
        nameField->selectAll();
        return false;
    }
    if (!typed.contains(u'/')) {
        return !IsPrivate(folder);
    }
    // From the real folder, ".." by name; a name the system holds in Shift-JIS bytes is found by
    // its reading.
    const std::string path = typed.startsWith(u'/') ? Native(typed) : folder + "/" + QFile::encodeName(typed).toStdString();
    std::string engine;
    std::string native;
    if (!ToEnginePath(path, engine) || !AbsoluteNativePath(engine, native)) {
        return true;
    }
    if (IsPrivate(native)) {
        return false;
    }
    if (KindOf(native) == PathKind::Directory) {
        GoTo(dialog, native);
        nameField->clear();
        return dialog.fileMode() == QFileDialog::Directory;
    }
    const std::string parent = ParentOf(native);
    if (KindOf(parent) == PathKind::Directory) {
        GoTo(dialog, parent);
        nameField->setText(typed.section(u'/', -1));
    }
    // Elsewhere the name stays as typed, in a folder that is not there, where no file can be
    // written or read.
    return true;
}

std::string ReadableFolders::LinkTo(const std::string& nativeFolder)
{
    for (const auto& [folder, link] : links) {
        if (folder == nativeFolder) {
            return link;
        }
    }
    if (privateFolder.empty()) {
        // Under a temporary folder whose own name the dialog can show, hidden from its lists.
        const char* temporary = std::getenv("TMPDIR");
        std::string base = temporary && temporary[0] == '/' && IsUtf8(temporary) ? temporary : "/tmp";
        std::string pattern = base + "/.VeskVosk-folders-XXXXXX";
        if (!mkdtemp(pattern.data())) {
            return {};
        }
        privateFolder = pattern;
    }
    // One folder per link: two folders may read alike.
    const std::string holder = privateFolder + "/" + std::to_string(links.size() + 1);
    const std::string link = holder + "/" + ReadableName(Components(nativeFolder).back());
    if (mkdir(holder.c_str(), 0700) != 0) {
        return {};
    }
    if (symlink(nativeFolder.c_str(), link.c_str()) != 0) {
        rmdir(holder.c_str());
        return {};
    }
    links.emplace_back(nativeFolder, link);
    return link;
}

bool ReadableFolders::IsPrivate(const std::string& native) const
{
    if (privateFolder.empty() || !IsWithin(native, privateFolder)) {
        return false;
    }
    return std::none_of(links.begin(), links.end(), [&](const auto& entry) { return IsWithin(native, entry.second); });
}

std::string ReadableFolders::PlaceBehind(const std::string& native) const
{
    // A link's folder in the private folder stands where the link's own folder does: its parent.
    for (const auto& [folder, link] : links) {
        if (native == ParentOf(link)) {
            return ParentOf(folder).empty() ? "/" : ParentOf(folder);
        }
    }
    return ParentOf(privateFolder);
}

QString ReadableFolders::Readable(const QString& shown) const
{
    return QtFromCp932(ShownName(Native(shown)));
}

void ReadableFolders::GoTo(QFileDialog& dialog, const std::string& nativeFolder)
{
    const QString shown = Shown(nativeFolder);
    dialog.setDirectory(shown);
    emit dialog.directoryEntered(shown);
}

void ReadableFolders::GoUp(QFileDialog& dialog)
{
    const std::string parent = ParentOf(Native(dialog.directory().absolutePath()));
    if (!parent.empty()) {
        GoTo(dialog, parent);
    } else if (auto* files = dialog.findChild<QFileSystemModel*>()) {
        // Above the root, Qt's list of drives.
        dialog.setDirectory(files->myComputer().toString());
        emit dialog.directoryEntered(files->myComputer().toString());
    }
}

void ReadableFolders::FolderShown(QFileDialog& dialog, const QString& shown)
{
    if (detached) {
        return;
    }
    const std::string native = QFile::encodeName(shown).toStdString();
    if (IsPrivate(native)) {
        GoTo(dialog, PlaceBehind(native));
        return;
    }
    QStringList history = dialog.history();
    // Places of the private folder, and of earlier runs' private folders, gone with them.
    if (history.removeIf([this](const QString& place) {
            const std::string path = QFile::encodeName(place).toStdString();
            return IsPrivate(path) || (IsInLinkFolder(place) && (privateFolder.empty() || !IsWithin(path, privateFolder)));
        }) > 0) {
        dialog.setHistory(history);
    }
    ListPlaces(dialog, shown);
}

void ReadableFolders::ListPlaces(QFileDialog& dialog, const QString& shown)
{
    QList<QUrl> places = ownPlaces;
    const std::string folder = Native(shown);
    // The folders on the way to the one shown, and that one, whose names are not UTF-8: the one
    // entered from the side bar stays there.
    const std::vector<std::string_view> parts = Components(folder);
    for (size_t count = 1; count <= parts.size(); ++count) {
        if (!IsUtf8(parts[count - 1])) {
            const std::string link = LinkTo(Joined(parts, 0, count));
            if (!link.empty()) {
                places.append(QUrl::fromLocalFile(QFile::decodeName(QByteArray::fromStdString(link))));
            }
        }
    }
    if (DIR* dir = opendir(folder.c_str())) {
        std::vector<std::string> hidden;
        while (dirent* entry = readdir(dir)) {
            struct stat info;
            if (!IsUtf8(entry->d_name) && fstatat(dirfd(dir), entry->d_name, &info, 0) == 0 && S_ISDIR(info.st_mode)) {
                hidden.push_back(folder + (folder == "/" ? "" : "/") + entry->d_name);
            }
        }
        closedir(dir);
        std::sort(hidden.begin(), hidden.end());
        for (const std::string& path : hidden) {
            const std::string link = LinkTo(path);
            if (!link.empty()) {
                places.append(QUrl::fromLocalFile(QFile::decodeName(QByteArray::fromStdString(link))));
            }
        }
    }
    auto* sideBar = dialog.findChild<QListView*>(QStringLiteral("sidebar"));
    if (!sideBar || !sideBar->selectionModel()) {
        dialog.setSidebarUrls(places);
        return;
    }
    // The side bar goes to the place of its current entry whenever that changes, the entry
    // removed by a new list too (to a neighbour, or to no place at all): while its entries change
    // here, the dialog is already where it is to be.
    QItemSelectionModel* selection = sideBar->selectionModel();
    QObject::disconnect(selection, SIGNAL(currentChanged(QModelIndex, QModelIndex)), sideBar,
                        SLOT(clicked(QModelIndex)));
    if (dialog.sidebarUrls() != places) {
        dialog.setSidebarUrls(places);
    }
    const QUrl here = QUrl::fromLocalFile(shown);
    QModelIndex entry;
    for (int row = 0; row < sideBar->model()->rowCount() && !entry.isValid(); ++row) {
        const QModelIndex candidate = sideBar->model()->index(row, 0);
        entry = candidate.data(kPlaceRole).toUrl() == here ? candidate : QModelIndex();
    }
    // Highlighted as Qt highlights the place it goes to: selected, none current.
    selection->clear();
    selection->select(entry, QItemSelectionModel::Select);
    QObject::connect(selection, SIGNAL(currentChanged(QModelIndex, QModelIndex)), sideBar, SLOT(clicked(QModelIndex)));
}

void ReadableFolders::ShowParents(QFileDialog& dialog, QComboBox& addressBar)
{
    auto* places = qobject_cast<QStandardItemModel*>(addressBar.model());
    auto* files = dialog.findChild<QFileSystemModel*>();
    if (!places || !files) {
        return;
    }
    // As Qt lists them: the folder shown and each folder above it, the list of drives, then the
    // places visited, the last first.
    places->removeRows(0, places->rowCount());
    const auto add = [places](const QVariant& place) {
        const int row = places->rowCount();
        places->insertRow(row);
        places->setData(places->index(row, 0), place);
        return places->index(row, 0);
    };
    for (std::string folder = Native(dialog.directory().absolutePath()); !folder.empty(); folder = ParentOf(folder)) {
        add(QUrl::fromLocalFile(Shown(folder)));
    }
    const QModelIndex drives = add(QUrl(QStringLiteral("file:")));
    places->setData(drives, files->myComputer(), Qt::DisplayRole);
    places->setData(drives, files->myComputer(Qt::DecorationRole), Qt::DecorationRole);
    QList<QUrl> visited;
    for (const QString& path : dialog.history()) {
        const QUrl place = QUrl::fromLocalFile(path);
        if (!visited.contains(place) && !IsPrivate(QFile::encodeName(path).toStdString())) {
            visited.prepend(place);
        }
    }
    if (!visited.isEmpty()) {
        const QModelIndex heading = add(QCoreApplication::translate("QFileDialog", "Recent Places"));
        places->itemFromIndex(heading)->setFlags(places->itemFromIndex(heading)->flags() & ~Qt::ItemIsEnabled);
        for (const QUrl& place : visited) {
            add(place);
        }
    }
    addressBar.setCurrentIndex(0);
    // Qt's own showing of the list, without Qt's filling it first.
    addressBar.QComboBox::showPopup();
}

bool ReadableFolders::Intercepts(QFileDialog& dialog, QObject* watched, QEvent* event)
{
    // Events only of kinds that come while the dialog stands whole: others come while it goes.
    auto* addressBar = qobject_cast<QComboBox*>(watched);
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (!addressBar && key->key() == Qt::Key_Backspace && qobject_cast<QAbstractItemView*>(watched)) {
            GoUp(dialog);
            return true;
        }
        // The keys that open a list box's list.
        const bool opens = (key->key() == Qt::Key_F4 && key->modifiers() == Qt::NoModifier) ||
                           (key->key() == Qt::Key_Down && (key->modifiers() & Qt::AltModifier)) ||
                           key->key() == Qt::Key_Space || key->key() == Qt::Key_Select;
        if (addressBar && opens) {
            ShowParents(dialog, *addressBar);
            return true;
        }
    }
    if (addressBar && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        ShowParents(dialog, *addressBar);
        // The release of this press comes to the list now shown, which would take the entry
        // under the pointer or close: as after Qt's own press, a release that soon after is
        // neither. Whatever part of the list it comes to, the application sees it first.
        listOpened.start();
        QCoreApplication::instance()->installEventFilter(hook);
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease && listOpened.isValid()) {
        QCoreApplication::instance()->removeEventFilter(hook);
        const bool opening = listOpened.elapsed() < QApplication::doubleClickInterval();
        listOpened.invalidate();
        return opening;
    }
    return false;
}

}  // namespace platform
