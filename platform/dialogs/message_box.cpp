#include "platform/dialogs/message_box.h"

#include "platform/dialogs/button_texts.h"
#include "platform/text/qt_convert.h"
#include "platform/windows/app.h"
#include "platform/windows/display_connection.h"
#include "platform/windows/window_host.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QWindow>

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

// The caption of a box that frames itself, with a close button; dragging it moves the box.
class CaptionRow final : public QWidget {
public:
    explicit CaptionRow(QMessageBox& box) : QWidget(&box)
    {
        setAutoFillBackground(true);
        setBackgroundRole(QPalette::Button);
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(8, 2, 2, 2);
        auto* caption = new QLabel(box.windowTitle(), this);
        caption->setAlignment(Qt::AlignCenter);
        auto* close = new QToolButton(this);
        close->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
        close->setAutoRaise(true);
        close->setFocusPolicy(Qt::NoFocus);
        // As the window system's close button: the box's escape answer.
        connect(close, &QToolButton::clicked, &box, &QWidget::close);
        layout->addWidget(caption, 1);
        layout->addWidget(close);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && window()->windowHandle()) {
            window()->windowHandle()->startSystemMove();
        }
    }
};

// A Wayland client draws its windows' frames itself, and Qt's frame there offers minimise and
// maximise whatever a window asks for and cuts a caption longer than what its buttons leave. A
// box there goes without that frame: its caption stands whole in a row of its own at its top,
// above a thin border. Elsewhere the window system frames it.
class Box final : public QMessageBox {
public:
    Box(const QString& caption, const QString& text, QWidget* owner)
        : QMessageBox(QMessageBox::NoIcon, caption, text, QMessageBox::NoButton, owner)
    {
        if (!IsOnWayland()) {
            return;
        }
        setWindowFlag(Qt::FramelessWindowHint);
        row = new CaptionRow(*this);
        setContentsMargins(1, row->sizeHint().height() + 1, 1, 1);
    }

protected:
    void showEvent(QShowEvent* event) override
    {
        // The box sizes itself as it shows to its text and buttons, and to its caption as the
        // desktop's title-bar font measures it with room for a frame's buttons: where that font
        // is smaller than the text's, in which the row shows the caption, the row widens it.
        QMessageBox::showEvent(event);
        if (row && row->sizeHint().width() + 2 > width()) {
            setFixedSize(row->sizeHint().width() + 2, height());
        }
    }

    void resizeEvent(QResizeEvent* event) override
    {
        QMessageBox::resizeEvent(event);
        if (row) {
            row->setGeometry(1, 1, width() - 2, row->sizeHint().height());
        }
    }

    void paintEvent(QPaintEvent* event) override
    {
        QMessageBox::paintEvent(event);
        if (row) {
            QPainter painter(this);
            painter.setPen(palette().color(QPalette::Dark));
            painter.drawRect(rect().adjusted(0, 0, -1, -1));
        }
    }

private:
    CaptionRow* row = nullptr;
};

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
    // A dialog of the owner's window, which compositors that centre dialogs centre it over.
    Box box(QtFromCp932(sjisCaption ? sjisCaption : ""), QtFromCp932(sjisText ? sjisText : ""), GetWindowWidget(owner));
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
