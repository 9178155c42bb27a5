#include "platform/dialogs/message_box.h"

#include "platform/dialogs/button_texts.h"
#include "platform/text/qt_convert.h"
#include "platform/windows/app.h"
#include "platform/windows/window_host.h"

#include <QMessageBox>
#include <QPushButton>

#include <fcntl.h>
#include <unistd.h>

#include <deque>

namespace platform {

namespace {

std::deque<int32_t>& Answers()
{
    static std::deque<int32_t>* answers = new std::deque<int32_t>;
    return *answers;
}

std::string& LogPath()
{
    static auto* path = new std::string;
    return *path;
}

void Log(const char* sjisText, const char* sjisCaption)
{
    if (LogPath().empty()) {
        return;
    }
    // The path's own bytes, which Qt's file names cannot hold when they are not UTF-8.
    const int fd = ::open(LogPath().c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        return;
    }
    QString line = QtFromCp932(sjisCaption ? sjisCaption : "") + u'\t' + QtFromCp932(sjisText ? sjisText : "");
    const QByteArray bytes = (line + u'\n').toUtf8();
    [[maybe_unused]] ssize_t written = ::write(fd, bytes.constData(), static_cast<size_t>(bytes.size()));
    ::close(fd);
}

}  // namespace

int32_t MessageBox(WindowId owner, const char* sjisText, const char* sjisCaption, uint32_t type)
{
    int32_t first = kIdOk;
    int32_t second = 0;
    if (type == kMbYesNo) {
        first = kIdYes;
        second = kIdNo;
    } else if (type == kMbOkCancel) {
        second = kIdCancel;
    }
    Log(sjisText, sjisCaption);
    auto& answers = Answers();
    if (!answers.empty()) {
        int32_t answer = answers.front();
        answers.pop_front();
        // An answer the box does not offer is taken as closing it, as Escape would.
        return answer == first || answer == second ? answer : (second ? second : first);
    }
    EnsureApplication();
    QMessageBox box(QMessageBox::NoIcon, QtFromCp932(sjisCaption ? sjisCaption : ""),
                    QtFromCp932(sjisText ? sjisText : ""), QMessageBox::NoButton, GetWindowWidget(owner));
    const bool yesNo = first == kIdYes;
    QPushButton* firstButton = box.addButton(QString::fromUtf8(yesNo ? kButtonYes : kButtonOk),
                                             yesNo ? QMessageBox::YesRole : QMessageBox::AcceptRole);
    QPushButton* secondButton = nullptr;
    if (second) {
        secondButton = box.addButton(QString::fromUtf8(yesNo ? kButtonNo : kButtonCancel),
                                     yesNo ? QMessageBox::NoRole : QMessageBox::RejectRole);
    }
    box.setDefaultButton(firstButton);
    box.setEscapeButton(secondButton ? secondButton : firstButton);
    box.exec();
    return box.clickedButton() == firstButton ? first : (second ? second : first);
}

void QueueMessageBoxAnswer(int32_t answer)
{
    Answers().push_back(answer);
}

size_t QueuedMessageBoxAnswers()
{
    return Answers().size();
}

void SetMessageBoxLog(const std::string& nativePath)
{
    LogPath() = nativePath;
}

}  // namespace platform
