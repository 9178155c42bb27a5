/*
 * Tests for the update program. PrepareUpdate reads the versions of the installed and new programs
 * into the report, and ApplyUpdate or InstallNewFiles copies the new program and data file into
 * the install folder. FinishInterruptedUpdate, run at the next start, completes or clears what a
 * stopped run left, using a journal in the install folder. The Updater fixture writes the files,
 * opens the window over a cUpdater and points the cUpdater at both folders. Some tests change
 * files mid-update through a file-step hook, reaching the paths through file-scope pointers that
 * the test sets before the hook and the hook reads.
 */
#include "updater/banner.h"
#include "updater/update.h"
#include "updater/updater_window.h"

#include "foundation/path.h"
#include "platform/dialogs/message_box.h"
#include "platform/files/file_system.h"
#include "platform/windows/message_loop.h"
#include "platform/windows/window_host.h"

#include "application_end.h"
#include "updater_fixtures.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Splits on "\r\n" only, so it always returns one more element than there are separators. For
// example, "a\r\nb\r\n" gives {"a", "b", ""}.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    // end + 2 skips both bytes of the separator, so the next search starts after it.
    for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
        lines.push_back(text.substr(start, end - start));
    }
    // Whatever follows the last separator is kept, even when it is empty. This is why a report of
    // 14 terminated lines splits into 15.
    lines.push_back(text.substr(start));
    return lines;
}

// A line the program says on standard error.
std::string Said(const std::string& text)
{
    // program_invocation_short_name is glibc's short name of the running program, the prefix the
    // update program puts before each of its own lines.
    return std::string(program_invocation_short_name) + ": " + text + "\n";
}

// The update program's window and state over a fixture: install folder "game", new files in
// "update/data".
class Updater : public ::testing::Test {
protected:
    // Writes the fixture's files, creates the window over updater, then sets the program folder
    // before the install folder. Report reads updater.report through its handle, so each test
    // calls Open before Report.
    void Open(bool dataInstalled)
    {
        // Replacing the fixture rewrites its files in the same TempFolder but never removes an
        // installed data file left by an earlier Open.
        fixture = std::make_unique<UpdateFixture>(folder, "game", "update", dataInstalled);
        window = CreateUpdaterWindow(updater);
        // ASSERT_NE ends only Open on failure, and the test goes on with a zero window.
        ASSERT_NE(window, 0u);
        updater.programFolder = folder.Engine("update");
        SetInstallFolder(updater, folder.Engine("game"));
    }
    // Also called by hand before each reopen, so every window is destroyed before the next is
    // made.
    void TearDown() override { platform::DestroyWindow(window); }

    std::string Report() const
    {
        std::string text;
        EXPECT_TRUE(platform::GetControlText(updater.report.GetHandle(), text));
        return text;
    }

    // Declared before fixture, which keeps a reference to it: members are destroyed in reverse
    // order, so the folder outlives the fixture.
    TempFolder folder;
    std::unique_ptr<UpdateFixture> fixture;
    cUpdater updater;
    platform::WindowId window = 0;
};

// Arguments are target, source, old version, new version and whether the new data is installed;
// false gives 未更新. Each of the four sections ends in a blank line.
TEST(UpdateReport, ListsPathsVersionsAndDataStateLineByLine)
{
    EXPECT_EQ(FormatReport("/a/VeskVosk", "/b/data/VeskVosk", "1.00", "1.01", false),
              "実行ファイル\r\n"
              "\tTarget : /a/VeskVosk\r\n"
              "\tSource : /b/data/VeskVosk\r\n"
              "\tVersion: 1.00 → 1.01\r\n"
              "\r\n"
              "ゲームデータ\r\n"
              "\tversion 1.01: 未更新\r\n"
              "\r\n"
              "設定ファイル\r\n"
              "\t（更新不要）\r\n"
              "\r\n"
              "セーブデータ\r\n"
              "\t（更新不要）\r\n"
              "\r\n");
}

TEST_F(Updater, InstallFolderEndsInOneSeparatorAndNamesTheFourFiles)
{
    Open(false);
    // The source literal holds two trailing backslashes, and the expected install folder keeps
    // one. Both target paths follow from the install folder at once.
    SetInstallFolder(updater, folder.Engine("game\\\\"));
    EXPECT_EQ(updater.installFolder, folder.Engine("game\\"));
    EXPECT_EQ(updater.targetExecutable, folder.Engine("game\\VeskVosk"));
    EXPECT_EQ(updater.targetData, folder.Engine("game\\data\\fixpak.dat"));
    // The source paths are checked only after PrepareUpdate, which derives them from the program
    // folder's "data" subfolder.
    PrepareUpdate(updater);
    EXPECT_EQ(updater.sourceExecutable, folder.Engine("update\\data\\VeskVosk"));
    EXPECT_EQ(updater.sourceData, folder.Engine("update\\data\\fixpak.dat"));
}

// 15 lines: the 14 terminated lines of the report plus the empty tail from Lines.
TEST_F(Updater, ReportShowsBothProgramsAndTheirVersions)
{
    Open(false);
    ASSERT_TRUE(PrepareUpdate(updater));
    std::vector<std::string> lines = Lines(Report());
    ASSERT_EQ(lines.size(), 15u);
    EXPECT_EQ(lines[1], "\tTarget : " + fixture->InstalledProgram());
    EXPECT_EQ(lines[2], "\tSource : " + fixture->NewProgram());
    EXPECT_EQ(lines[3], "\tVersion: 1.00 → 1.01");
}

TEST_F(Updater, ReportSaysWhetherTheNewDataFileIsInstalled)
{
    // false runs first because the fixture only ever adds a data file. The reverse order would
    // leave the file from the true pass in the false pass.
    for (bool installed : {false, true}) {
        SCOPED_TRACE(installed);
        TearDown();
        Open(installed);
        ASSERT_TRUE(PrepareUpdate(updater));
        EXPECT_EQ(Lines(Report())[6], installed ? "\tversion 1.01: 更新済" : "\tversion 1.01: 未更新");
    }
}

// A missing version block in either the installed or the new program makes PrepareUpdate fail
// without touching the report's text.
TEST_F(Updater, ProgramWithoutVersionBlockLeavesReportAsItWas)
{
    Open(false);
    updater.report.SetText("before");
    WriteWithMode(folder, "game/VeskVosk", ProgramBytes(nullptr, "old program"), 0755);
    EXPECT_FALSE(PrepareUpdate(updater));
    EXPECT_EQ(Report(), "before");
    WriteWithMode(folder, "game/VeskVosk", ProgramBytes("1.00", "old program"), 0755);
    WriteWithMode(folder, "update/data/VeskVosk", ProgramBytes(nullptr, "new program"), 0644);
    EXPECT_FALSE(PrepareUpdate(updater));
    EXPECT_EQ(Report(), "before");
}

// A lower new version is still installed, so the update never compares versions.
TEST_F(Updater, VersionsAreShownNotCompared)
{
    Open(false);
    WriteWithMode(folder, "update/data/VeskVosk", ProgramBytes("0.90", "older program"), 0644);
    ASSERT_TRUE(PrepareUpdate(updater));
    EXPECT_EQ(Lines(Report())[3], "\tVersion: 1.00 → 0.90");
    ASSERT_EQ(ApplyUpdate(updater), platform::CommitOutcome::Complete);
    EXPECT_TRUE(IsProgram(folder.ReadUtf8("game/VeskVosk"), "0.90", "older program"));
}

// The installed files keep 0755 and 0444, although both sources are 0644.
TEST_F(Updater, UpdateReplacesBothFilesKeepingTheirModesAndReportsTheNewState)
{
    Open(true);
    ASSERT_TRUE(PrepareUpdate(updater));
    ASSERT_EQ(ApplyUpdate(updater), platform::CommitOutcome::Complete);
    EXPECT_TRUE(IsProgram(folder.ReadUtf8("game/VeskVosk"), "1.01", "new program"));
    EXPECT_EQ(folder.ReadUtf8("game/data/fixpak.dat"), "new data");
    EXPECT_EQ(ModeOf(fixture->InstalledProgram()), 0755u);
    EXPECT_EQ(ModeOf(fixture->InstalledData()), 0444u);
    // Two entries, VeskVosk and data: neither the journal nor any copy remains.
    EXPECT_EQ(CountEntries(folder.Utf8("game")), 2);  // no staged copy left over
    // The report is read again after the update, so both sides now show 1.01.
    EXPECT_EQ(Lines(Report())[3], "\tVersion: 1.01 → 1.01");
    EXPECT_EQ(Lines(Report())[6], "\tversion 1.01: 更新済");
}

// Without PrepareUpdate and without an installed data file, ApplyUpdate still succeeds, and the
// new data file takes its source's 0644.
TEST_F(Updater, FirstDataFileTakesTheModeOfItsSource)
{
    Open(false);
    ASSERT_EQ(ApplyUpdate(updater), platform::CommitOutcome::Complete);
    EXPECT_EQ(folder.ReadUtf8("game/data/fixpak.dat"), "new data");
    EXPECT_EQ(ModeOf(fixture->InstalledData()), 0644u);
    EXPECT_EQ(Lines(Report())[6], "\tversion 1.01: 更新済");
}

TEST_F(Updater, FailingCopyReplacesNothingAndStillRefreshesTheReport)
{
    Open(false);
    updater.report.SetText("before");
    // With the new data file gone its copy fails, and the program is not replaced either.
    std::filesystem::remove(fixture->NewData());
    EXPECT_EQ(ApplyUpdate(updater), platform::CommitOutcome::NothingReplaced);
    EXPECT_TRUE(IsProgram(folder.ReadUtf8("game/VeskVosk"), "1.00", "old program"));
    EXPECT_FALSE(std::filesystem::exists(fixture->InstalledData()));
    EXPECT_EQ(CountEntries(folder.Utf8("game")), 2);
    EXPECT_EQ(CountEntries(folder.Utf8("game/data")), 0);
    // The report was set to "before" but now shows the versions, so ApplyUpdate refreshed it even
    // on failure.
    EXPECT_EQ(Lines(Report())[3], "\tVersion: 1.00 → 1.01");
}

TEST_F(Updater, FullDiskWhileCopyingLeavesTheOldFilesWhole)
{
    Open(true);
    // 256 KiB of data against a 64 KiB limit makes the copy fail with EFBIG.
    std::string big(256 * 1024, 'd');
    WriteWithMode(folder, "update/data/fixpak.dat", big, 0644);
    testing::internal::CaptureStderr();
    {
        // The limit ends with this scope, before the checks read any files.
        FileSizeLimit limit(64 * 1024);
        EXPECT_EQ(ApplyUpdate(updater), platform::CommitOutcome::NothingReplaced);
    }
    // One line: the file and the system's reason.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              Said("the new data file " + fixture->NewData() + " cannot be copied to " + fixture->InstalledData() +
                   ", and nothing is updated: " + std::strerror(EFBIG)));
    EXPECT_TRUE(IsProgram(folder.ReadUtf8("game/VeskVosk"), "1.00", "old program"));
    EXPECT_EQ(folder.ReadUtf8("game/data/fixpak.dat"), "old data");
    // One entry: the old data file, and no partial copy beside it.
    EXPECT_EQ(CountEntries(folder.Utf8("game/data")), 1);
}

// What stands where a file is to be replaced, or at the journal's name, and cannot be replaced:
// nothing is updated, and one line names the file and the system's reason.
TEST_F(Updater, FileThatCannotBeReplacedIsSaidWithItsReason)
{
    // Without an installed data file, create_directory can make a folder at its path.
    Open(false);
    struct Case {
        const char* blocked;  // made a folder
        std::string line;
    };
    const Case cases[] = {
        {"game/data/fixpak.dat", "the new data file " + fixture->NewData() + " cannot be copied to " +
                                     fixture->InstalledData() + ", and nothing is updated: " + std::strerror(EISDIR)},
        {"game/.vvupdate.journal", "the new files cannot be put in place in " + folder.Utf8("game") +
                                       ", and nothing is updated: " + std::strerror(EISDIR)},
    };
    for (const Case& c : cases) {
        // Each folder is removed at the end of its pass, so the second case starts from the same
        // files as the first.
        std::filesystem::create_directory(folder.Utf8(c.blocked));
        testing::internal::CaptureStderr();
        EXPECT_EQ(ApplyUpdate(updater), platform::CommitOutcome::NothingReplaced) << c.blocked;
        EXPECT_EQ(testing::internal::GetCapturedStderr(), Said(c.line));
        EXPECT_TRUE(IsProgram(folder.ReadUtf8("game/VeskVosk"), "1.00", "old program"));
        std::filesystem::remove(folder.Utf8(c.blocked));
        // The data folder is empty after each pass: no copy was left behind.
        EXPECT_EQ(SortedNames(folder.Utf8("game/data")), std::vector<std::string>{}) << c.blocked;
    }
}

// An install folder whose name is no name's CP932 form (a character of the user-defined area
// alone, half of the escape in which a name's bytes travel) cannot be turned into a path of the
// system: the line says so in the system's words for such bytes, never by a reason left over from
// an earlier call.
TEST_F(Updater, InstallFolderThatIsNoPathIsSaidWithItsReason)
{
    Open(false);
    // Appends the two bytes to the install folder, so SetInstallFolder recomputes the target paths
    // below it.
    SetInstallFolder(updater, folder.Engine("game\\\xf0\x40"));
    testing::internal::CaptureStderr();
    // Cleared first, so the expected EILSEQ can only come from this call.
    errno = 0;
    // InstallNewFiles is called directly, so only the copy step runs and not the report refresh.
    EXPECT_EQ(InstallNewFiles(updater), platform::CommitOutcome::NothingReplaced);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              Said("the new program " + fixture->NewProgram() + " cannot be copied to " +
                   GetShownPath(updater.targetExecutable) + ", and nothing is updated: " + std::strerror(EILSEQ)));
    EXPECT_TRUE(IsProgram(folder.ReadUtf8("game/VeskVosk"), "1.00", "old program"));
}

// Anything but a regular file at the journal's name, the update program's own in the install
// folder: the start says so in one line and puts it aside, and the update then goes through.
TEST_F(Updater, WhatStandsAtTheJournalsNameIsPutAsideAtTheStart)
{
    // First a named pipe, then a folder holding a file, are put at the journal's name; each is set
    // aside before the next.
    Open(true);
    const std::string journal = folder.Utf8("game/.vvupdate.journal");
    for (const bool pipe : {true, false}) {
        if (pipe) {
            ASSERT_EQ(mkfifo(journal.c_str(), 0600), 0);
        } else {
            std::filesystem::create_directories(journal + "/inside");
        }
        testing::internal::CaptureStderr();
        FinishInterruptedUpdate(updater);
        const std::string said = testing::internal::GetCapturedStderr();
        // The text is cut where the aside name begins, since the rest of that name is not fixed,
        // and "\n" is put back so the prefix matches Said's form.
        EXPECT_EQ(said.substr(0, said.find(".vvaside")) + "\n",
                  Said("the update journal " + journal + " is no file; it is put aside as " + folder.Utf8("game/")))
            << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        // symlink_status does not follow the entry, so any leftover at the journal's name counts.
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(journal)));
        std::vector<std::string> names = SortedNames(folder.Utf8("game"));
        // Three names: the aside entry, VeskVosk and data. '.' sorts before 'V' and 'd', so the
        // aside entry is first.
        ASSERT_EQ(names.size(), 3u);
        // 8 is the length of ".vvaside".
        EXPECT_EQ(names[0].substr(0, 8), ".vvaside");
        EXPECT_EQ(pipe, std::filesystem::is_fifo(folder.Utf8("game/" + names[0])));
        // remove_all also takes the folder case's "inside" before the next pass.
        std::filesystem::remove_all(folder.Utf8("game/" + names[0]));
    }
    EXPECT_EQ(ApplyUpdate(updater), platform::CommitOutcome::Complete);
    EXPECT_TRUE(IsProgram(folder.ReadUtf8("game/VeskVosk"), "1.01", "new program"));
    // After both puts-aside the update leaves only the program and the data folder.
    EXPECT_EQ(SortedNames(folder.Utf8("game")), (std::vector<std::string>{"VeskVosk", "data"}));
}

// The new program rewritten in place, cut short, as its copy is begun, and given back whole under
// its name at once: the copy, which opened the file before, reads the cut bytes, while the path
// names a whole program again. The copy is what the update checks, so it refuses what the copy
// holds, though the source is whole before and after.
const std::string* changingSource = nullptr;

// Runs at each file step of the update while the hook is set. It acts only on the first call,
// because clearing changingSource turns the later calls into no-ops.
void CutTheSourceShortOnce()
{
    if (changingSource) {
        std::ifstream in(*changingSource, std::ios::binary);
        const std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The same file, so the copy's open descriptor reads the new bytes.
        std::ofstream(*changingSource, std::ios::binary | std::ios::trunc) << CutShortProgram();
        const std::string back = *changingSource + ".whole";
        std::ofstream(back, std::ios::binary) << whole;
        // The rename puts a different file under the name, so the path gives whole bytes again
        // while the open descriptor keeps the cut ones.
        std::filesystem::rename(back, *changingSource);
        changingSource = nullptr;
    }
}

TEST_F(Updater, NewProgramCutShortWhileItIsCopiedIsNotPutInPlace)
{
    Open(true);
    // The hook is set after PrepareUpdate, so the versions read for the report come from the whole
    // file.
    ASSERT_TRUE(PrepareUpdate(updater));
    const std::string source = fixture->NewProgram();
    changingSource = &source;
    platform::SetFileStepHookForTest(CutTheSourceShortOnce);
    EXPECT_EQ(ApplyUpdate(updater), platform::CommitOutcome::NothingReplaced);
    platform::SetFileStepHookForTest(nullptr);
    // A non-null pointer means the hook never ran, so the refusal was not caused by the cut.
    EXPECT_EQ(changingSource, nullptr) << "the source was not changed";
    EXPECT_TRUE(IsProgram(fixture->Read(source), "1.01", "new program")) << "the source was not given back";
    EXPECT_TRUE(IsProgram(folder.ReadUtf8("game/VeskVosk"), "1.00", "old program"));
    EXPECT_EQ(folder.ReadUtf8("game/data/fixpak.dat"), "old data");
    EXPECT_EQ(SortedNames(folder.Utf8("game")), (std::vector<std::string>{"VeskVosk", "data"}));
    // Neither the staged program nor the staged data copy is left.
    EXPECT_EQ(SortedNames(folder.Utf8("game/data")), std::vector<std::string>{"fixpak.dat"});
}

TEST_F(Updater, CopyOfTheProgramOntoItselfIsRefused)
{
    Open(true);
    // The new files' own folder chosen as the install folder: the program is its own source.
    std::filesystem::create_directories(folder.Utf8("update/data/data"));
    SetInstallFolder(updater, folder.Engine("update\\data"));
    EXPECT_EQ(ApplyUpdate(updater), platform::CommitOutcome::NothingReplaced);
    EXPECT_TRUE(IsProgram(folder.ReadUtf8("update/data/VeskVosk"), "1.01", "new program"));
    // The empty subfolder shows that no data copy was made either.
    EXPECT_EQ(CountEntries(folder.Utf8("update/data/data")), 0);
}

TEST_F(Updater, WindowHasTheProgramsIconAndItsClientSize)
{
    Open(false);
    platform::Frame icon;
    // 32 asks for the icon frame 32 pixels wide.
    EXPECT_TRUE(platform::GetWindowIcon(window, 32, 0, icon));
    int32_t width = 0;
    int32_t height = 0;
    ASSERT_TRUE(platform::GetClientSize(window, width, height));
    EXPECT_EQ(width, 497);
    EXPECT_EQ(height, 357);
}

TEST_F(Updater, BannerIsDrawnAtTheTopOverTheDialogColour)
{
    Open(false);
    platform::ShowWindow(window, platform::kSwShowNormal);
    ASSERT_TRUE(platform::UpdateWindow(window));
    platform::Frame frame;
    ASSERT_TRUE(platform::GetPresentedFrame(window, frame));
    ASSERT_EQ(frame.width, 497);
    ASSERT_EQ(frame.height, 357);
    // Rows are 3 bytes a pixel; the frame's stride is its width, and the banner's stride is
    // kBannerWidth.
    for (int32_t y = 0; y < kBannerHeight; ++y) {
        ASSERT_EQ(std::memcmp(frame.pixels.data() + y * frame.width * 3, kBannerPixels + y * kBannerWidth * 3,
                              kBannerWidth * 3),
                  0)
            << "row " << y;
    }
    uint32_t face = platform::GetButtonFaceColor();
    // One row below the banner, where only the dialog colour should show.
    const uint8_t* below = frame.pixels.data() + (kBannerHeight + 1) * frame.width * 3;
    // Byte 0 is compared with the colour's low byte and byte 2 with bits 16 to 23.
    EXPECT_EQ(below[0], face & 0xFF);          // blue
    EXPECT_EQ(below[2], (face >> 16) & 0xFF);  // red
}

// Killed at any step of an update, the next start leaves the program and the data file both old or
// both new, and nothing of the killed run behind; a temporary of another writer stays.
TEST(InterruptedUpdate, TheNextStartLeavesBothFilesOldOrBothNew)
{
    // Named like a temporary file in the install folder; a restart must leave it standing.
    const std::string bystander = ".vv0123456789abcdef.tmp";
    bool finished = false;
    // Each pass kills a fresh install one step later, until a pass runs to its end. Any install
    // taking 50 steps or more fails the test.
    for (int step = 1; !finished; ++step) {
        ASSERT_LT(step, 50) << "the update never finished";
        TempFolder folder;
        UpdateFixture fixture(folder, "game", "update", true);
        folder.WriteUtf8("game/" + bystander, "settings being written");
        cUpdater updater;
        updater.programFolder = folder.Engine("update");
        SetInstallFolder(updater, folder.Engine("game"));
        // finished is the result RunKilledAtStep hands back, which the lambda makes true for a
        // Complete install.
        finished = RunKilledAtStep(step, [&] { return InstallNewFiles(updater) == platform::CommitOutcome::Complete; });
        EXPECT_TRUE(FinishInterruptedUpdate(updater)) << "after a kill at step " << step;
        const std::string program = folder.ReadUtf8("game/VeskVosk");
        const std::string data = folder.ReadUtf8("game/data/fixpak.dat");
        const bool old = program == ProgramBytes("1.00", "old program") && data == "old data";
        const bool fresh = program == ProgramBytes("1.01", "new program") && data == "new data";
        EXPECT_TRUE(old || fresh) << "after a kill at step " << step;
        // Once a run finished, the files must be the new ones.
        EXPECT_TRUE(fresh || !finished);
        EXPECT_EQ(SortedNames(folder.Utf8("game")), (std::vector<std::string>{bystander, "VeskVosk", "data"}))
            << "after a kill at step " << step;
        EXPECT_EQ(SortedNames(folder.Utf8("game/data")), std::vector<std::string>{"fixpak.dat"})
            << "after a kill at step " << step;
    }
}

// The data file's place taken by a folder just before its rename: the new program already
// stands, so the update cannot be undone; it is finished by a later start instead.
const std::string* blockedData = nullptr;
const std::string* placedProgram = nullptr;

// Acts only between the two renames: the program is already new while the data is still a regular
// file. It makes the data's place a folder, so the second rename fails with EISDIR. After that the
// data is no longer a regular file, so it acts once.
void BlockTheDataFileOnceTheProgramStands()
{
    if (std::filesystem::is_regular_file(*blockedData) &&
        UpdateFixture::Read(*placedProgram) == ProgramBytes("1.01", "new program")) {
        std::filesystem::remove(*blockedData);
        std::filesystem::create_directory(*blockedData);
    }
}

TEST_F(Updater, FailedSecondRenameLeavesTheRestForTheNextStartAndSaysSo)
{
    Open(true);
    const std::string data = fixture->InstalledData();
    const std::string program = fixture->InstalledProgram();
    blockedData = &data;
    placedProgram = &program;
    TempFolder logs;
    platform::SetMessageBoxLog(logs.Utf8("boxes.txt"));
    // Queues OK for the message box the failure shows, so the test does not wait.
    platform::QueueMessageBoxAnswer(platform::kIdOk);
    platform::SetFileStepHookForTest(BlockTheDataFileOnceTheProgramStands);
    testing::internal::CaptureStderr();
    // Sends the update button's command, as a click would.
    platform::SendMessage(window, platform::kWmCommand, kUpdateButtonId, 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              Said("the update of " + folder.Utf8("game") + " stopped after the new program was put in place: " +
                   std::strerror(EISDIR) + "; the next start puts the rest in place"));
    platform::SetFileStepHookForTest(nullptr);
    platform::SetMessageBoxLog("");
    // The log is UTF-8.
    EXPECT_EQ(logs.ReadUtf8("boxes.txt"),
              reinterpret_cast<const char*>(
                  u8"Vesk! Vosk!\t更新を最後まで行えませんでした。\nこのプログラムをもう一度起動すると、残りの更新を行います。\n"));
    EXPECT_TRUE(IsProgram(folder.ReadUtf8("game/VeskVosk"), "1.01", "new program"));
    // The journal and the data file's copy stay, also through a start that still cannot finish.
    for (int start = 0; start < 2; ++start) {
        EXPECT_TRUE(std::filesystem::exists(folder.Utf8("game/.vvupdate.journal"))) << "start " << start;
        // Two entries: the blocking folder and the staged copy of the new data.
        EXPECT_EQ(CountEntries(folder.Utf8("game/data")), 2) << "start " << start;
        if (start == 0) {
            // This start still meets the folder, so it fails, and the second pass checks that the
            // journal and the copy survived it.
            EXPECT_FALSE(FinishInterruptedUpdate(updater));
        }
    }
    // remove takes the folder, as it is empty, so the next start can rename the copy into place.
    std::filesystem::remove(data);
    EXPECT_TRUE(FinishInterruptedUpdate(updater));
    EXPECT_EQ(folder.ReadUtf8("game/data/fixpak.dat"), "new data");
    EXPECT_EQ(SortedNames(folder.Utf8("game")), (std::vector<std::string>{"VeskVosk", "data"}));
    EXPECT_EQ(SortedNames(folder.Utf8("game/data")), std::vector<std::string>{"fixpak.dat"});
}

TEST_F(Updater, UpdateButtonWithoutInstallFolderDoesNothing)
{
    Open(true);
    updater.installFolder.clear();
    TempFolder logs;
    platform::SetMessageBoxLog(logs.Utf8("boxes.txt"));
    platform::SendMessage(window, platform::kWmCommand, kUpdateButtonId, 0);
    platform::SetMessageBoxLog("");
    // No log file means no message box was shown.
    EXPECT_FALSE(std::filesystem::exists(logs.Utf8("boxes.txt")));
    EXPECT_TRUE(IsProgram(folder.ReadUtf8("game/VeskVosk"), "1.00", "old program"));
    platform::Message message;
    // No message that PeekMessage hands back may be a close, so the window was not told to close.
    while (platform::PeekMessage(message, true)) {
        EXPECT_NE(message.message, platform::kWmClose);
    }
    EXPECT_TRUE(platform::IsWindow(window));
}

}  // namespace
