#include "platform/dialogs/readable_folders.h"

#include "platform/files/file_system.h"
#include "platform/text/codepage.h"

#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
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
        if (bytes.compare(0, link.size(), link) == 0 && (bytes.size() == link.size() || bytes[link.size()] == '/')) {
            return folder + bytes.substr(link.size());
        }
    }
    return bytes;
}

void ReadableFolders::Attach(QFileDialog& dialog)
{
    ownPlaces = dialog.sidebarUrls();
    if (auto* model = dialog.findChild<QFileSystemModel*>()) {
        QObject::connect(model, &QFileSystemModel::rootPathChanged, &dialog,
                         [this, &dialog](const QString& shown) { ListHiddenFolders(dialog, shown); });
    }
    ListHiddenFolders(dialog, dialog.directory().absolutePath());
}

std::string ReadableFolders::LinkTo(const std::string& nativeFolder)
{
    for (const auto& [folder, link] : links) {
        if (folder == nativeFolder) {
            return link;
        }
    }
    if (privateFolder.empty()) {
        // Under a temporary folder whose own name the dialog can show.
        const char* temporary = std::getenv("TMPDIR");
        std::string base = temporary && temporary[0] == '/' && IsUtf8(temporary) ? temporary : "/tmp";
        std::string pattern = base + "/VeskVosk-folders-XXXXXX";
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

void ReadableFolders::ListHiddenFolders(QFileDialog& dialog, const QString& shownFolder)
{
    QList<QUrl> places = ownPlaces;
    const std::string folder = Native(shownFolder);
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
    dialog.setSidebarUrls(places);
}

}  // namespace platform
