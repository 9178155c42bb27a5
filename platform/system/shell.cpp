#include "platform/system/shell.h"

#include "platform/files/file_system.h"
#include "platform/text/codepage.h"
#include "platform/windows/app.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace platform {

namespace {

OpenDocumentHook openHook = nullptr;

bool Open(const QUrl& url)
{
    if (openHook) {
        return openHook(url.toString().toStdString());
    }
    return QDesktopServices::openUrl(url);
}

}  // namespace

bool OpenDocument(const char* sjisPathOrUrl)
{
    if (!sjisPathOrUrl || !sjisPathOrUrl[0]) {
        return false;
    }
    std::string text = sjisPathOrUrl;
    EnsureApplication();
    std::string utf8;
    if (text[0] != '\\' && text[0] != '/') {
        if (!Cp932ToUtf8(text, utf8)) {
            return false;
        }
        QUrl url(QString::fromUtf8(utf8));
        if (!url.scheme().isEmpty()) {
            return Open(url);
        }
    }
    std::string path;
    if (!TranslatePath(text, path)) {
        return false;
    }
    return Open(QUrl::fromLocalFile(QFileInfo(QString::fromStdString(path)).absoluteFilePath()));
}

void SetOpenDocumentHook(OpenDocumentHook hook)
{
    openHook = hook;
}

}  // namespace platform
