/*
 * Moves plain text between CP932 strings and the desktop clipboard through Qt, starting the
 * application first.
 */
#include "platform/system/clipboard.h"

#include "platform/text/qt_convert.h"
#include "platform/windows/app.h"

#include <QApplication>
#include <QClipboard>

namespace platform {

bool SetClipboardText(const char* sjis)
{
    if (!sjis) {
        return false;
    }
    QString text = QtFromCp932(sjis);
    // An empty result from non-empty input means the conversion failed, so the clipboard is left
    // untouched.
    if (text.isEmpty() && sjis[0]) {
        return false;
    }
    EnsureApplication();
    QApplication::clipboard()->setText(text);
    return true;
}

bool GetClipboardText(std::string& sjis)
{
    EnsureApplication();
    return Cp932FromQt(QApplication::clipboard()->text(), sjis);
}

}  // namespace platform
