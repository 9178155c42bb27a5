#include "updater/update.h"

#include "foundation/api_version.h"
#include "foundation/debug_log.h"
#include "foundation/path.h"
#include "platform/files/executable_file.h"
#include "platform/files/file_system.h"

#include <cerrno>
#include <cstring>

namespace {

constexpr const char* kExecutableName = "VeskVosk";
constexpr const char* kDataName = "fixpak.dat";
// In the install folder while the new files are put in place.
constexpr const char* kJournalName = ".vvupdate.journal";

void BuildPaths(cUpdater& updater)
{
    std::string newFiles = JoinPath(updater.programFolder, "data/");
    updater.targetExecutable = JoinPath(updater.installFolder, kExecutableName);
    updater.sourceExecutable = JoinPath(newFiles, kExecutableName);
    updater.targetData = JoinPath(updater.installFolder, std::string("data/") + kDataName);
    updater.sourceData = JoinPath(newFiles, kDataName);
}

// The file's "FileVersion" ("" when it has none); false without a readable version block.
bool ReadFileVersion(const std::string& path, std::string& version)
{
    cAPI_Version block;
    if (!block.Load(path.c_str())) {
        return false;
    }
    if (!block.GetString(version, "FileVersion")) {
        version.clear();
    }
    return true;
}

// Whether the staged copy of the new program may go over the installed one: a program whose
// version cannot be read, or that is not whole, would leave a game that cannot start. The copy is
// checked, not its source, so a source changed while it was copied cannot slip in. Why not is
// said on standard error, naming the source.
bool MayBeInstalled(const std::string& copy, const std::string& program)
{
    std::string version;
    std::string why;
    if (!ReadFileVersion(copy, version)) {
        why = "its version block cannot be read";
    } else if (platform::IsWholeExecutable(copy, why)) {
        return true;
    }
    Tell("the new program " + GetShownPath(program) + " is not put in place, and nothing is updated: " + why);
    return false;
}

// Copies source beside target for the update; false, said in one line with the system's reason,
// when it cannot.
bool StageForUpdate(platform::StagedCopy& copy, const char* what, const std::string& source, const std::string& target)
{
    if (copy.Stage(source, target)) {
        return true;
    }
    const int error = errno;
    Tell(std::string("the new ") + what + " " + GetShownPath(source) + " cannot be copied to " + GetShownPath(target) +
         ", and nothing is updated: " + std::strerror(error));
    return false;
}

}  // namespace

void SetInstallFolder(cUpdater& updater, const std::string& folder)
{
    updater.installFolder = NormalizePath(folder + "\\");
    BuildPaths(updater);
}

bool ClaimInstallFolder(cUpdater& updater)
{
    if (updater.installFolder.empty()) {
        return false;
    }
    const std::string shown = GetShownPath(updater.installFolder);
    switch (updater.installLock.Take(updater.installFolder)) {
    case platform::FolderLock::Outcome::Taken:
        return true;
    case platform::FolderLock::Outcome::HeldElsewhere:
        Tell("an update of " + shown + " is already running; this copy ends and leaves it alone");
        updater.installFolder.clear();
        return false;
    case platform::FolderLock::Outcome::Unavailable:
        break;
    }
    Tell("the install folder " + shown + " cannot be locked; the update runs without the lock that keeps a second copy out");
    return true;
}

std::string FormatReport(const std::string& targetExecutable, const std::string& sourceExecutable,
                         const std::string& installedVersion, const std::string& newVersion, bool dataInstalled)
{
    std::string text;
    text += "実行ファイル\r\n";
    text += "\tTarget : " + targetExecutable + "\r\n";
    text += "\tSource : " + sourceExecutable + "\r\n";
    text += "\tVersion: " + installedVersion + " → " + newVersion + "\r\n";
    text += "\r\n";
    text += "ゲームデータ\r\n";
    text += std::string("\tversion 1.01: ") + (dataInstalled ? "更新済" : "未更新") + "\r\n";
    text += "\r\n";
    text += "設定ファイル\r\n";
    text += "\t（更新不要）\r\n";
    text += "\r\n";
    text += "セーブデータ\r\n";
    text += "\t（更新不要）\r\n";
    text += "\r\n";
    return text;
}

bool PrepareUpdate(cUpdater& updater)
{
    if (updater.installFolder.empty()) {
        return false;
    }
    BuildPaths(updater);
    std::string installed;
    std::string fresh;
    if (!ReadFileVersion(updater.targetExecutable, installed) || !ReadFileVersion(updater.sourceExecutable, fresh)) {
        return false;
    }
    bool dataInstalled = FileExists(updater.targetData);
    updater.report.SetText(
        FormatReport(GetShownPath(updater.targetExecutable), GetShownPath(updater.sourceExecutable), installed, fresh,
                     dataInstalled)
            .c_str());
    return true;
}

platform::CommitOutcome InstallNewFiles(cUpdater& updater)
{
    if (updater.installFolder.empty()) {
        return platform::CommitOutcome::NothingReplaced;
    }
    BuildPaths(updater);
    platform::StagedCopy executable;
    platform::StagedCopy data;
    if (!StageForUpdate(executable, "program", updater.sourceExecutable, updater.targetExecutable) ||
        !MayBeInstalled(executable.GetCopyPath(), updater.sourceExecutable) ||
        !StageForUpdate(data, "data file", updater.sourceData, updater.targetData)) {
        return platform::CommitOutcome::NothingReplaced;
    }
    const platform::CommitOutcome outcome =
        platform::StagedCopy::CommitTogether({&executable, &data}, JoinPath(updater.installFolder, kJournalName));
    const std::string reason = std::strerror(errno);
    const std::string folder = GetShownPath(GetDirectoryPart(updater.targetExecutable));
    if (outcome == platform::CommitOutcome::NothingReplaced) {
        Tell("the new files cannot be put in place in " + folder + ", and nothing is updated: " + reason);
    } else if (outcome == platform::CommitOutcome::Unfinished) {
        Tell("the update of " + folder + " stopped after the new program was put in place: " + reason +
             "; the next start puts the rest in place");
    }
    return outcome;
}

platform::CommitOutcome ApplyUpdate(cUpdater& updater)
{
    if (updater.installFolder.empty()) {
        return platform::CommitOutcome::NothingReplaced;
    }
    platform::CommitOutcome outcome = InstallNewFiles(updater);
    PrepareUpdate(updater);
    return outcome;
}

bool FinishInterruptedUpdate(cUpdater& updater)
{
    if (updater.installFolder.empty()) {
        return false;
    }
    BuildPaths(updater);
    const std::string journal = JoinPath(updater.installFolder, kJournalName);
    // The program's own name in its own folder: what else stands there would make every update
    // fail to write its journal.
    const platform::PathKind kind = platform::GetPathKind(journal);
    if (std::string aside; (kind == platform::PathKind::Directory || kind == platform::PathKind::Other) &&
                           platform::PutAside(journal, aside)) {
        Tell("the update journal " + GetShownPath(journal) + " is no file; it is put aside as " + GetShownPath(aside));
    }
    bool ignored = false;
    bool finished =
        platform::StagedCopy::FinishCommit(journal, {updater.targetExecutable, updater.targetData}, ignored);
    if (ignored) {
        Tell("the update journal " + GetShownPath(journal) +
             " names files other than the game's program and data file, or is no journal of this program: "
             "what it names is left alone");
    }
    // While the journal stands, the copies it names wait there for the next try.
    if (!FileExists(journal)) {
        for (const std::string& target : {updater.targetExecutable, updater.targetData}) {
            platform::RemoveLeftovers(GetDirectoryPart(target), platform::Leftovers::Staged);
        }
    }
    return finished;
}
