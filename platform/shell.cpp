/*
 * Hands a CP932 path or URL to the desktop's default handler, after the application has been
 * started.
 */
#include "platform/shell.h"

#include "platform/app.h"
#include "platform/codepage.h"
#include "platform/file_system.h"

#include <QDesktopServices>
#include <QUrl>

namespace platform {

bool OpenDocument(const char* sjisPathOrUrl)
{
    if (!sjisPathOrUrl || !sjisPathOrUrl[0]) {
        return false;
    }
    std::string text = sjisPathOrUrl;
    EnsureApplication();
    // Text that does not begin with a slash or backslash is taken as a URL; a path goes through
    // TranslatePath to a local file.
    if (text[0] != '\\' && text[0] != '/') {
        std::string utf8;
        return Cp932ToUtf8(text, utf8) && QDesktopServices::openUrl(QUrl(QString::fromUtf8(utf8)));
    }
    std::string path;
    if (!TranslatePath(text, path)) {
        return false;
    }
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
}

}  // namespace platform
