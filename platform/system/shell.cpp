#include "platform/system/shell.h"

#include "platform/files/file_system.h"
#include "platform/system/watched_program.h"
#include "platform/text/codepage.h"
#include "platform/windows/app.h"
#include "platform/windows/message_loop.h"

#include <QDesktopServices>
#include <QFile>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QUrl>

namespace platform {

namespace {

OpenDocumentHook openHook = nullptr;

void Notify(const OpenFailureNotice& notice)
{
    if (notice.window != 0) {
        PostMessage(notice.window, notice.message, notice.wparam, 0);
    }
}

// The standard opener of Linux desktops, the program Qt would start there itself, which this
// layer starts instead to learn how it ends. Empty off a desktop (windows off screen), where it
// is not installed (Qt then tries the browsers it knows), or where the system cannot tell a
// program's end without waiting.
QString FindOpener()
{
    const QString windowSystem = QGuiApplication::platformName();
    if ((windowSystem != QLatin1String("xcb") && !windowSystem.startsWith(QLatin1String("wayland"))) ||
        !CanWatchPrograms()) {
        return {};
    }
    return QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
}

bool Open(const QUrl& url, const OpenFailureNotice& notice)
{
    if (openHook) {
        const DesktopAnswer answer = openHook(url.toString().toStdString());
        if (answer == DesktopAnswer::kOpenerFailed) {
            Notify(notice);
        }
        return answer != DesktopAnswer::kNoProgram;
    }
    const QString opener = FindOpener();
    if (opener.isEmpty()) {
        return QDesktopServices::openUrl(url);
    }
    return StartWatchedProgram(QFile::encodeName(opener).toStdString(), url.toEncoded().toStdString(),
                               [notice](bool failed) {
                                   if (failed) {
                                       Notify(notice);
                                   }
                               });
}

}  // namespace

bool OpenDocument(const char* sjisPathOrUrl, const OpenFailureNotice& notice)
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
            return Open(url, notice);
        }
    }
    std::string path;
    if (!AbsoluteNativePath(text, path)) {
        return false;
    }
    // Percent-encoded from the path's own bytes: a URL made from Qt's name of a path that is not
    // UTF-8 would name another file.
    const QByteArray bytes = QByteArray::fromStdString(path);
    return Open(QUrl::fromEncoded("file://" + bytes.toPercentEncoding("/"), QUrl::StrictMode), notice);
}

void SetOpenDocumentHook(OpenDocumentHook hook)
{
    openHook = hook;
}

}  // namespace platform
