/*
 * Checks StagedCopy, which writes a source file or a block of bytes to a hidden temporary beside
 * the target and renames it over the target only at Commit. The file also covers CopyOver, the
 * replay of a commit journal by FinishCommit, and RemoveLeftovers. A Stage must come before its
 * Commit, and a second Commit fails. A staging that fails, is refused or is dropped uncommitted
 * leaves no temporary. Tests count folder entries to show when a temporary exists, and also check
 * modes, links, errno and which files a journal may touch.
 */
#include "platform/files/file_system.h"

#include "temp_folder.h"

#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

mode_t ModeOf(const std::string& utf8Path)
{
    struct stat info {};
    EXPECT_EQ(stat(utf8Path.c_str(), &info), 0) << utf8Path;
    // Keeps only the permission and set-id bits, dropping the file type, so results compare with
    // plain modes such as 0755.
    return info.st_mode & 07777;
}

class StagedCopy : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder.WriteUtf8("new", "new bytes");
        // Source and target get different modes, 0640 and 0755, so a test can tell whose mode a
        // committed file ends up with.
        chmod(folder.Utf8("new").c_str(), 0640);
        folder.WriteUtf8("old", "old bytes");
        chmod(folder.Utf8("old").c_str(), 0755);
    }

    TempFolder folder;
};

TEST_F(StagedCopy, CommitReplacesTheTargetKeepingItsMode)
{
    platform::StagedCopy copy;
    ASSERT_TRUE(copy.Stage(folder.Engine("new"), folder.Engine("old")));
    EXPECT_EQ(folder.ReadUtf8("old"), "old bytes");  // nothing changes before the commit
    // Three entries while staged: new, old and the temporary.
    EXPECT_EQ(CountEntries(folder.Utf8()), 3);
    ASSERT_TRUE(copy.Commit());
    EXPECT_EQ(folder.ReadUtf8("old"), "new bytes");
    // The replaced target keeps its own 0755, not the source's 0640.
    EXPECT_EQ(ModeOf(folder.Utf8("old")), 0755u);
    EXPECT_EQ(folder.ReadUtf8("new"), "new bytes");
    EXPECT_EQ(CountEntries(folder.Utf8()), 2);
    // The temporary was renamed into place, so two entries remain and there is nothing left to
    // commit.
    EXPECT_FALSE(copy.Commit());
}

TEST_F(StagedCopy, NewTargetTakesTheSourcesMode)
{
    platform::StagedCopy copy;
    ASSERT_TRUE(copy.Stage(folder.Engine("new"), folder.Engine("fresh")));
    ASSERT_TRUE(copy.Commit());
    EXPECT_EQ(folder.ReadUtf8("fresh"), "new bytes");
    // A target that did not exist takes the source's 0640.
    EXPECT_EQ(ModeOf(folder.Utf8("fresh")), 0640u);
}

TEST_F(StagedCopy, CopyNeverCommittedLeavesNothingBehind)
{
    {
        // Destroyed uncommitted at the end of this block; its temporary must go with it.
        platform::StagedCopy copy;
        ASSERT_TRUE(copy.Stage(folder.Engine("new"), folder.Engine("old")));
    }
    EXPECT_EQ(folder.ReadUtf8("old"), "old bytes");
    EXPECT_EQ(CountEntries(folder.Utf8()), 2);
}

TEST_F(StagedCopy, FileIsNotCopiedOntoItself)
{
    fs::create_symlink(folder.Utf8("old"), folder.Utf8("link"));
    platform::StagedCopy copy;
    // Refused both by the same name and through a symbolic link to it. Neither refusal leaves
    // anything to commit, and the count stays at old, new and link.
    EXPECT_FALSE(copy.Stage(folder.Engine("old"), folder.Engine("old")));
    EXPECT_FALSE(copy.Stage(folder.Engine("old"), folder.Engine("link")));
    EXPECT_FALSE(copy.Commit());
    EXPECT_EQ(folder.ReadUtf8("old"), "old bytes");
    EXPECT_EQ(CountEntries(folder.Utf8()), 3);
}

TEST_F(StagedCopy, FoldersAndMissingSourcesAreRefused)
{
    fs::create_directories(folder.Utf8("dir"));
    platform::StagedCopy copy;
    // A folder is refused as target and as source, as is a missing source and a target whose
    // parent folder does not exist.
    EXPECT_FALSE(copy.Stage(folder.Engine("new"), folder.Engine("dir")));
    EXPECT_FALSE(copy.Stage(folder.Engine("dir"), folder.Engine("old")));
    EXPECT_FALSE(copy.Stage(folder.Engine("missing"), folder.Engine("old")));
    EXPECT_FALSE(copy.Stage(folder.Engine("new"), folder.Engine("no-folder\\old")));
    EXPECT_EQ(CountEntries(folder.Utf8()), 3);
}

// A path that names no file of the system is refused with the system's reason for it, whatever
// an earlier call left in errno: "" as the system answers it, a name that is no name's CP932 form
// (a character of the user-defined area alone, half of the escape in which a name's bytes travel)
// as bytes that are no character, a NUL as no argument a path can be.
TEST_F(StagedCopy, PathsThatNameNoFileAreRefusedWithTheirReason)
{
    struct Case {
        const char* what;
        bool bytes;  // given bytes staged, not a copy of from
        std::string from;
        std::string to;
        int error;
    };
    const std::string noName = folder.Engine("\xf0\x40");
    const Case cases[] = {
        {"no source", false, "", folder.Engine("old"), ENOENT},
        {"no target", false, folder.Engine("new"), "", ENOENT},
        {"no target for bytes", true, "", "", ENOENT},
        {"a source that is no name", false, noName, folder.Engine("old"), EILSEQ},
        {"a target that is no name", false, folder.Engine("new"), noName, EILSEQ},
        {"bytes for a target that is no name", true, "", noName, EILSEQ},
        {"a target with a NUL", false, folder.Engine("new"), folder.Engine(std::string("old\0x", 5)), EINVAL},
    };
    for (const Case& c : cases) {
        platform::StagedCopy copy;
        // Cleared so that only this call can set the expected reason.
        errno = 0;
        // The bytes cases stage the one byte "x" at the target, and from is unused.
        EXPECT_FALSE(c.bytes ? copy.Stage(c.to, "x", 1) : copy.Stage(c.from, c.to)) << c.what;
        EXPECT_EQ(errno, c.error) << c.what;
    }
    // No case leaves a temporary: only new and old remain.
    EXPECT_EQ(CountEntries(folder.Utf8()), 2);
}

TEST_F(StagedCopy, LinkAtTheTargetIsReplacedNotTheFileItNames)
{
    folder.WriteUtf8("elsewhere", "linked bytes");
    fs::create_symlink(folder.Utf8("elsewhere"), folder.Utf8("link"));
    platform::StagedCopy copy;
    ASSERT_TRUE(copy.Stage(folder.Engine("new"), folder.Engine("link")));
    ASSERT_TRUE(copy.Commit());
    // The link itself is replaced by a regular file, while the file it named keeps its bytes.
    EXPECT_FALSE(fs::is_symlink(folder.Utf8("link")));
    EXPECT_EQ(folder.ReadUtf8("link"), "new bytes");
    EXPECT_EQ(folder.ReadUtf8("elsewhere"), "linked bytes");
}

TEST_F(StagedCopy, CopyCutShortByAFullDiskLeavesNothingBehind)
{
    folder.WriteUtf8("big", std::string(256 * 1024, 'b'));
    platform::StagedCopy copy;
    {
        // Inside this block the 64 KiB limit is smaller than the 256 KiB source, so the copy fails
        // part way.
        FileSizeLimit limit(64 * 1024);
        EXPECT_FALSE(copy.Stage(folder.Engine("big"), folder.Engine("old")));
    }
    EXPECT_FALSE(copy.Commit());
    EXPECT_EQ(folder.ReadUtf8("old"), "old bytes");
    // Three entries, big, new and old: the partly written temporary is gone.
    EXPECT_EQ(CountEntries(folder.Utf8()), 3);
}

TEST_F(StagedCopy, BytesAreStagedAndCommittedLikeACopy)
{
    const std::string bytes = "staged bytes";
    platform::StagedCopy copy;
    // Staged bytes commit like a copy: old's bytes change only at Commit and it keeps 0755.
    ASSERT_TRUE(copy.Stage(folder.Engine("old"), bytes.data(), bytes.size()));
    EXPECT_EQ(folder.ReadUtf8("old"), "old bytes");
    ASSERT_TRUE(copy.Commit());
    EXPECT_EQ(folder.ReadUtf8("old"), bytes);
    EXPECT_EQ(ModeOf(folder.Utf8("old")), 0755u);
    EXPECT_EQ(CountEntries(folder.Utf8()), 2);

    fs::create_directories(folder.Utf8("dir"));
    // The same object is staged again. A folder target is refused, and an oversized block fails
    // under the limit. Neither leaves a temporary, and the earlier commit's bytes stay, so the
    // entries are new, old and dir.
    EXPECT_FALSE(copy.Stage(folder.Engine("dir"), bytes.data(), bytes.size()));
    const std::string big(256 * 1024, 'b');
    {
        FileSizeLimit limit(64 * 1024);
        EXPECT_FALSE(copy.Stage(folder.Engine("old"), big.data(), big.size()));
    }
    EXPECT_FALSE(copy.Commit());
    EXPECT_EQ(folder.ReadUtf8("old"), bytes);
    EXPECT_EQ(CountEntries(folder.Utf8()), 3);
}

TEST_F(StagedCopy, CopyOverReplacesTheTargetAndKeepsTheSource)
{
    // Replaces an existing target and also makes a missing one; the source stays and no temporary
    // is left, as the names show.
    ASSERT_TRUE(platform::CopyOver(folder.Engine("new"), folder.Engine("old")));
    EXPECT_EQ(folder.ReadUtf8("old"), "new bytes");
    EXPECT_EQ(folder.ReadUtf8("new"), "new bytes");
    ASSERT_TRUE(platform::CopyOver(folder.Engine("new"), folder.Engine("fresh")));
    EXPECT_EQ(folder.ReadUtf8("fresh"), "new bytes");
    EXPECT_EQ(SortedNames(folder.Utf8()), (std::vector<std::string>{"fresh", "new", "old"}));
}

// A rotation stopped after its second name was made leaves two names of one file; renaming one
// over the other changes nothing, and the name made on the way must still go.
TEST_F(StagedCopy, CopyOverOntoASecondNameOfTheSameFileLeavesNothingBehind)
{
    ASSERT_EQ(link(folder.Utf8("new").c_str(), folder.Utf8("second").c_str()), 0);
    ASSERT_TRUE(platform::CopyOver(folder.Engine("new"), folder.Engine("second")));
    EXPECT_EQ(folder.ReadUtf8("second"), "new bytes");
    // second still names one file with new, and no temporary is left beside it.
    EXPECT_EQ(SortedNames(folder.Utf8()), (std::vector<std::string>{"new", "old", "second"}));
}

TEST_F(StagedCopy, CopyOverTakesOnlyRegularFiles)
{
    fs::create_directories(folder.Utf8("dir"));
    ASSERT_EQ(mkfifo(folder.Utf8("pipe").c_str(), 0600), 0);
    fs::create_symlink(folder.Utf8("dir"), folder.Utf8("link"));
    // A folder, a pipe, a missing name and a symbolic link to a folder are each refused as source,
    // and a folder is refused as target. None of them writes into old or dir or leaves a
    // temporary.
    for (const char* source : {"dir", "pipe", "missing", "link"}) {
        EXPECT_FALSE(platform::CopyOver(folder.Engine(source), folder.Engine("old"))) << source;
    }
    EXPECT_FALSE(platform::CopyOver(folder.Engine("new"), folder.Engine("dir")));
    EXPECT_EQ(folder.ReadUtf8("old"), "old bytes");
    EXPECT_EQ(SortedNames(folder.Utf8()), (std::vector<std::string>{"dir", "link", "new", "old", "pipe"}));
    EXPECT_TRUE(fs::is_empty(folder.Utf8("dir")));
}

// A journal is taken at its word only for staged copies beside the targets it is given (pairs of
// paths, each ended by a NUL): anything else it names is left alone, and the journal goes either
// way.
TEST_F(StagedCopy, FinishCommitRenamesOnlyStagedCopiesBesideTheGivenTargets)
{
    const std::string old = folder.Engine("old");
    const std::string fresh = folder.Engine("fresh");
    bool ignored = true;
    // With no journal file the call succeeds and clears ignored, which starts true so the call
    // must be the one to set it.
    EXPECT_TRUE(platform::StagedCopy::FinishCommit(folder.Engine("journal"), {old, fresh}, ignored));  // none
    EXPECT_FALSE(ignored);
    fs::create_directories(folder.Utf8("other"));
    // The only pair carried out: a staged name beside fresh, a target that was given.
    const std::string staged = folder.Utf8(".vvstage0123456789abcdef.tmp");
    const std::string elsewhere = folder.Utf8("other/.vvstagefedcba9876543210.tmp");
    const std::string outside = folder.Utf8("other/.vvstage1111111111111111.tmp");
    folder.WriteUtf8(".vvstage0123456789abcdef.tmp", "staged bytes");
    folder.WriteUtf8("other/.vvstagefedcba9876543210.tmp", "staged elsewhere");
    folder.WriteUtf8("other/.vvstage1111111111111111.tmp", "staged outside");
    folder.WriteUtf8("other/file", "a file outside");
    const std::string pairs[][2] = {
        {folder.Utf8("new"), folder.Utf8("old")},  // not a staged copy
        {elsewhere, folder.Utf8("old")},           // not beside its target
        {outside, folder.Utf8("other/file")},      // beside a target it was not given
        {staged, folder.Utf8("fresh")},
    };
    std::string journal;
    for (const auto& [from, to] : pairs) {
        // Each path is followed by a NUL, so a pair is from, NUL, to, NUL.
        journal += from + '\0' + to + '\0';
    }
    folder.WriteUtf8("journal", journal);
    // Pairs were left undone, so the call returns false and sets ignored.
    EXPECT_FALSE(platform::StagedCopy::FinishCommit(folder.Engine("journal"), {old, fresh}, ignored));
    EXPECT_TRUE(ignored);
    EXPECT_EQ(folder.ReadUtf8("old"), "old bytes");
    EXPECT_EQ(folder.ReadUtf8("new"), "new bytes");
    EXPECT_EQ(folder.ReadUtf8("fresh"), "staged bytes");
    EXPECT_EQ(folder.ReadUtf8("other/file"), "a file outside");
    EXPECT_TRUE(fs::exists(elsewhere));
    EXPECT_TRUE(fs::exists(outside));
    // The journal is gone. The staged name beside fresh went with its rename, while the two staged
    // files in other stay.
    EXPECT_EQ(SortedNames(folder.Utf8()), (std::vector<std::string>{"fresh", "new", "old", "other"}));
}

// A pipe at the journal's path is no journal: it is not even opened, which would wake a writer
// waiting on it, and it stays. The kernel's notice of every open of the pipe tells.
TEST_F(StagedCopy, FinishCommitLeavesAPipeAtTheJournalsPathUnopened)
{
    ASSERT_EQ(mkfifo(folder.Utf8("journal").c_str(), 0600), 0);
    // Nonblocking, so a read with no open event pending returns -1 at once instead of waiting.
    int opens = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(opens, 0);
    ASSERT_GE(inotify_add_watch(opens, folder.Utf8("journal").c_str(), IN_OPEN), 0);
    bool ignored = true;
    EXPECT_FALSE(platform::StagedCopy::FinishCommit(folder.Engine("journal"), {folder.Engine("old")}, ignored));
    // No journal was read, so nothing counts as ignored.
    EXPECT_FALSE(ignored);
    alignas(inotify_event) char events[4096];
    EXPECT_EQ(read(opens, events, sizeof events), -1) << "the pipe was opened";
    close(opens);
    EXPECT_TRUE(fs::is_fifo(folder.Utf8("journal")));
}

// Only files of the exact temporary forms go: of one kind alone, or of both.
TEST(Leftovers, OnlyTheWritersTemporariesAreRemoved)
{
    TempFolder folder;
    // Names close to the temporary forms but not of them: other digit case or count, a short stage
    // name, another extension, no leading dot.
    const std::vector<std::string> others = {
        ".vv0123456789ABCDEF.tmp",  // upper-case digits
        ".vv0123456789abcde.tmp",   // 15 digits
        ".vvstage0123.tmp",         ".vv0123456789abcdef.sav",  "quick1.sav", "vv0123456789abcdef.tmp",
    };
    for (const std::string& name : others) {
        folder.WriteUtf8(name, "kept");
    }
    // A folder with a temporary's name is kept: only files go.
    fs::create_directories(folder.Utf8(".vvfedcba9876543210.tmp"));
    const std::string replace = ".vv0123456789abcdef.tmp";
    const std::string staged = ".vvstage0123456789abcdef.tmp";
    auto write = [&] {
        folder.WriteUtf8(replace, "replace");
        folder.WriteUtf8(staged, "staged");
    };

    write();
    // Staged removes only the .vvstage form, Replaced only the plain .vv form, and All both; both
    // are written again before each call.
    ASSERT_TRUE(platform::RemoveLeftovers(folder.Engine(), platform::Leftovers::Staged));
    EXPECT_FALSE(fs::exists(folder.Utf8(staged)));
    EXPECT_TRUE(fs::exists(folder.Utf8(replace)));
    write();
    ASSERT_TRUE(platform::RemoveLeftovers(folder.Engine(), platform::Leftovers::Replaced));
    EXPECT_TRUE(fs::exists(folder.Utf8(staged)));
    EXPECT_FALSE(fs::exists(folder.Utf8(replace)));
    write();
    ASSERT_TRUE(platform::RemoveLeftovers(folder.Engine(), platform::Leftovers::All));
    EXPECT_FALSE(fs::exists(folder.Utf8(staged)));
    EXPECT_FALSE(fs::exists(folder.Utf8(replace)));
    std::vector<std::string> kept = others;
    kept.push_back(".vvfedcba9876543210.tmp");
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(SortedNames(folder.Utf8()), kept);
    // A folder that does not exist makes the call fail.
    EXPECT_FALSE(platform::RemoveLeftovers(folder.Engine("missing"), platform::Leftovers::All));
}

}  // namespace
