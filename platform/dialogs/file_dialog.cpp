#include "platform/dialogs/file_dialog.h"

#include "platform/dialogs/file_list_columns.h"
#include "platform/dialogs/japanese_file_list.h"
#include "platform/dialogs/readable_folders.h"
#include "platform/files/file_system.h"
#include "platform/text/codepage.h"
#include "platform/text/qt_convert.h"
#include "platform/windows/app.h"
#include "platform/windows/window_host.h"

#include <QFileDialog>
#include <QStringList>

#include <deque>
#include <optional>

namespace platform {

namespace {

// Queued answers; an empty one cancels.
std::deque<std::optional<std::string>>& Answers()
{
    static auto* answers = new std::deque<std::optional<std::string>>;
    return *answers;
}

// The Windows pairs as Qt's filters, "description (*.a *.b)"; a description that already ends
// with its patterns in brackets, as "セーブデータ(*.sav)" does, is taken as it is.
QStringList NameFilters(const std::string& filter)
{
    QStringList fields = QtFromCp932(filter).split(QChar(u'\0'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < fields.size() && !fields[i].isEmpty(); i += 2) {
        QStringList patterns;
        for (const QString& pattern : fields[i + 1].split(u';')) {
            if (!pattern.trimmed().isEmpty()) {
                patterns << pattern.trimmed();
            }
        }
        const QString bracketed = u'(' + patterns.join(u' ') + u')';
        filters << (fields[i].endsWith(bracketed) ? fields[i] : fields[i] + u' ' + bracketed);
    }
    return filters;
}

// What the dialog would give for a name typed into it and confirmed: false when it would not
// take it. Worked out on the system's bytes, which Qt's names cannot hold when they are not UTF-8.
bool TakeTyped(const OpenFileName& record, bool saving, const std::string& typed, std::string& chosen)
{
    if (typed.empty()) {
        return false;
    }
    const bool absolute = typed[0] == '\\' || typed[0] == '/';
    std::string path;
    if (!AbsoluteNativePath(absolute || record.initialDir.empty() ? typed : record.initialDir + '\\' + typed, path)) {
        return false;
    }
    const size_t slash = path.rfind('/');
    const size_t dot = path.rfind('.');
    std::string extension;
    if (!record.defaultExt.empty() && (dot == std::string::npos || dot < slash || dot + 1 == path.size()) &&
        Cp932ToName(record.defaultExt, extension)) {
        path += '.' + extension;
    }
    std::string file;
    std::string folder;
    if (!ToEnginePath(path, file) || !ToEnginePath(slash == 0 ? "/" : path.substr(0, slash), folder)) {
        return false;
    }
    const PathKind kind = GetPathKind(file);
    const bool mustExist = !saving && (record.flags & kOfnFileMustExist) != 0;
    if (kind == PathKind::Directory || GetPathKind(folder) != PathKind::Directory ||
        (mustExist && kind != PathKind::File)) {
        return false;
    }
    chosen = file;
    return true;
}

// Qt's own dialog, which takes a typed path from the real folder of the folder it shows.
class FileDialog final : public QFileDialog {
public:
    FileDialog(QWidget* parent, ReadableFolders& readable) : QFileDialog(parent), readable(readable) {}

    void accept() override
    {
        if (readable.Accepts(*this)) {
            QFileDialog::accept();
        }
    }

private:
    ReadableFolders& readable;
};

bool RunFileDialog(OpenFileName& record, bool saving)
{
    auto& answers = Answers();
    if (!answers.empty()) {
        std::optional<std::string> answer = answers.front();
        answers.pop_front();
        return answer && TakeTyped(record, saving, answer->empty() ? record.file : *answer, record.file);
    }
    EnsureApplication();
    ReadableFolders readable;
    FileDialog dialog(GetWindowWidget(record.owner), readable);
    // Qt's own dialog, the same on every desktop, which tests can look into.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    UseJapaneseFileList(dialog);
    FitFileListColumns(dialog);
    dialog.setWindowTitle(QtFromCp932(record.title));
    const QStringList filters = NameFilters(record.filter);
    dialog.setNameFilters(filters);
    if (!filters.isEmpty()) {
        const qsizetype index = record.filterIndex == 0 ? 0 : record.filterIndex - 1;
        dialog.selectNameFilter(filters.value(index, filters.first()));
    }
    std::string folder;
    if (AbsoluteNativePath(record.initialDir, folder)) {
        dialog.setDirectory(readable.Shown(folder));
    }
    readable.Attach(dialog);
    dialog.setDefaultSuffix(QtFromCp932(record.defaultExt));
    if (saving) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setOption(QFileDialog::DontConfirmOverwrite, (record.flags & kOfnOverwritePrompt) == 0);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode((record.flags & kOfnFileMustExist) ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    }
    if (!record.file.empty()) {
        dialog.selectFile(QtFromCp932(record.file));
    }
    const bool accepted = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    const std::string chosen = accepted ? readable.Chosen(dialog.selectedFiles().first()) : std::string();
    readable.Detach(dialog);
    return !chosen.empty() && ToEnginePath(chosen, record.file);
}

}  // namespace

bool GetSaveFileName(OpenFileName& record)
{
    return RunFileDialog(record, true);
}

bool GetOpenFileName(OpenFileName& record)
{
    return RunFileDialog(record, false);
}

void QueueFileDialogAnswer(const std::string& enginePath)
{
    Answers().push_back(enginePath);
}

void QueueFileDialogCancel()
{
    Answers().push_back(std::nullopt);
}

size_t QueuedFileDialogAnswers()
{
    return Answers().size();
}

}  // namespace platform
