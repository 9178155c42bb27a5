/*
 * Asks for a folder through Qt's own file dialog in directory mode, or, while answers are queued,
 * takes the next one without showing anything. The OK button is kept enabled only on an existing
 * folder that the caller's filter takes: queued checks run after each change of folder, selection
 * or typed name, and an event filter undoes any enabling that Qt does on its own. ReadableFolders
 * maps between the folder shown and the real one, so the start folder goes through Shown, the
 * dialog is attached before exec and detached after, and the chosen folder goes through Chosen.
 */
#include "platform/dialogs/folder_dialog.h"

#include "platform/dialogs/file_list_columns.h"
#include "platform/dialogs/japanese_file_list.h"
#include "platform/dialogs/readable_folders.h"
#include "platform/files/file_system.h"
#include "platform/text/qt_convert.h"
#include "platform/windows/app.h"
#include "platform/windows/window_host.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QPushButton>

#include <deque>
#include <optional>

namespace platform {

namespace {

// Queued answers; an empty one cancels.
std::deque<std::optional<std::string>>& Answers()
{
    // Allocated and never deleted, so the queue is not destroyed at exit.
    static auto* answers = new std::deque<std::optional<std::string>>;
    return *answers;
}

bool Takes(const FolderFilter& acceptable, const std::string& folder)
{
    // A folder counts only if it exists as a directory; the filter is asked only then, and an
    // empty std::function takes every such folder.
    return GetPathKind(folder) == PathKind::Directory && (!acceptable || acceptable(folder));
}

// The directory mode of Qt's own file dialog, whose accept button follows the filter: it is set
// again after every change of folder, selection or typed name, and every enabling by Qt that the
// filter refuses is undone on the spot.
class FolderDialog final : public QFileDialog {
public:
    FolderDialog(QWidget* parent, const FolderFilter& acceptable, ReadableFolders& readable)
        : QFileDialog(parent), readable(readable), acceptable(acceptable)
    {
        setOption(QFileDialog::DontUseNativeDialog);
        UseJapaneseFileList(*this);
        FitFileListColumns(*this);
        setOption(QFileDialog::ShowDirsOnly);
        setFileMode(QFileDialog::Directory);
        if (auto* box = findChild<QDialogButtonBox*>()) {
            // The Open button of the dialog's button box is its OK; without it, Check and the
            // event filter leave everything to Qt.
            okButton = box->button(QDialogButtonBox::Open);
        }
        if (okButton) {
            okButton->installEventFilter(this);
        }
        // Queued, so the check sees the selection after Qt has finished changing it.
        auto check = [this] { Check(); };
        connect(this, &QFileDialog::directoryEntered, this, check, Qt::QueuedConnection);
        connect(this, &QFileDialog::currentChanged, this, check, Qt::QueuedConnection);
        if (auto* model = findChild<QFileSystemModel*>()) {
            connect(model, &QFileSystemModel::rootPathChanged, this, check, Qt::QueuedConnection);
        }
        if (auto* name = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
            connect(name, &QLineEdit::textChanged, this, check, Qt::QueuedConnection);
        }
    }

    // The folder OK would choose now, as an engine path; "" when it has none.
    std::string Candidate() const
    {
        QStringList files = selectedFiles();
        std::string folder;
        // The selection is mapped back to the real folder before it becomes an engine path; an
        // empty selection or a failed conversion gives "", which Takes then refuses.
        if (files.isEmpty() || !ToEnginePath(readable.Chosen(files.first()), folder)) {
            return {};
        }
        return folder;
    }

    void Check()
    {
        if (okButton) {
            okButton->setEnabled(Takes(acceptable, Candidate()));
        }
    }

    void accept() override
    {
        // Return in the name field accepts without the button.
        if (readable.Accepts(*this) && Takes(acceptable, Candidate())) {
            QFileDialog::accept();
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Only an enabling is caught: when Qt turns the button on for a folder the filter refuses,
        // it is turned off again at once, and the event still goes on to the base class.
        if (watched == okButton && event->type() == QEvent::EnabledChange && okButton->isEnabled() &&
            !Takes(acceptable, Candidate())) {
            okButton->setEnabled(false);
        }
        return QFileDialog::eventFilter(watched, event);
    }

private:
    ReadableFolders& readable;
    const FolderFilter& acceptable;
    QPushButton* okButton = nullptr;
};

}  // namespace

bool BrowseForFolder(WindowId owner, const char* sjisTitle, const std::string& startFolder,
                     const FolderFilter& acceptable, std::string& chosen)
{
    auto& answers = Answers();
    if (!answers.empty()) {
        std::optional<std::string> answer = answers.front();
        answers.pop_front();
        // A queued answer is checked as the dialog would check it; on refusal or cancel, chosen is
        // left untouched.
        if (!answer || !Takes(acceptable, *answer)) {
            return false;
        }
        chosen = *answer;
        // Trailing separators are dropped but a lone root is kept: "\games\\" becomes "\games",
        // while "\" stays "\".
        while (chosen.size() > 1 && (chosen.back() == '\\' || chosen.back() == '/')) {
            chosen.pop_back();
        }
        return true;
    }
    EnsureApplication();
    ReadableFolders readable;
    FolderDialog dialog(GetWindowWidget(owner), acceptable, readable);
    dialog.setWindowTitle(QtFromCp932(sjisTitle ? sjisTitle : ""));
    std::string start;
    if (AbsoluteNativePath(startFolder, start)) {
        dialog.setDirectory(readable.Shown(start));
    }
    readable.Attach(dialog);
    // Sets the button for the start folder before the dialog shows, because the queued checks run
    // only once exec's event loop starts.
    dialog.Check();
    // Read before Detach, while the dialog still maps shown folders to real ones.
    const std::string candidate = dialog.exec() == QDialog::Accepted ? dialog.Candidate() : std::string();
    readable.Detach(dialog);
    if (candidate.empty()) {
        return false;
    }
    chosen = candidate;
    return true;
}

void QueueFolderDialogAnswer(const std::string& engineFolder)
{
    Answers().push_back(engineFolder);
}

void QueueFolderDialogCancel()
{
    Answers().push_back(std::nullopt);
}

}  // namespace platform
