/*
 * Tests platform::StagedCopy, where Stage copies a source beside a target without touching the
 * target and Commit puts the copy in the target's place. The fixture makes "new" with mode 0640
 * and "old" with mode 0755 so that mode handling shows. CountEntries sees the staged file while it
 * exists, and each test checks that refused, failed or abandoned copies leave only the files the
 * test itself made.
 */
#include "platform/file_system.h"

#include "temp_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

// Permission bits including setuid, setgid and sticky, with the file type masked off; a failed
// stat is reported and gives 0.
mode_t ModeOf(const std::string& utf8Path)
{
    struct stat info {};
    EXPECT_EQ(stat(utf8Path.c_str(), &info), 0) << utf8Path;
    return info.st_mode & 07777;
}

class StagedCopy : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder.WriteUtf8("new", "new bytes");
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
    // Three entries: new, old and the staged copy.
    EXPECT_EQ(CountEntries(folder.Utf8()), 3);
    ASSERT_TRUE(copy.Commit());
    EXPECT_EQ(folder.ReadUtf8("old"), "new bytes");
    EXPECT_EQ(ModeOf(folder.Utf8("old")), 0755u);
    EXPECT_EQ(folder.ReadUtf8("new"), "new bytes");
    // The staged entry is gone after the commit, and a second Commit then fails.
    EXPECT_EQ(CountEntries(folder.Utf8()), 2);
    EXPECT_FALSE(copy.Commit());
}

TEST_F(StagedCopy, NewTargetTakesTheSourcesMode)
{
    platform::StagedCopy copy;
    ASSERT_TRUE(copy.Stage(folder.Engine("new"), folder.Engine("fresh")));
    ASSERT_TRUE(copy.Commit());
    EXPECT_EQ(folder.ReadUtf8("fresh"), "new bytes");
    EXPECT_EQ(ModeOf(folder.Utf8("fresh")), 0640u);
}

TEST_F(StagedCopy, CopyNeverCommittedLeavesNothingBehind)
{
    {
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
    EXPECT_FALSE(copy.Stage(folder.Engine("old"), folder.Engine("old")));
    // A link naming old counts as the same file, so it is refused too.
    EXPECT_FALSE(copy.Stage(folder.Engine("old"), folder.Engine("link")));
    EXPECT_FALSE(copy.Commit());
    EXPECT_EQ(folder.ReadUtf8("old"), "old bytes");
    EXPECT_EQ(CountEntries(folder.Utf8()), 3);
}

TEST_F(StagedCopy, FoldersAndMissingSourcesAreRefused)
{
    fs::create_directories(folder.Utf8("dir"));
    platform::StagedCopy copy;
    EXPECT_FALSE(copy.Stage(folder.Engine("new"), folder.Engine("dir")));
    EXPECT_FALSE(copy.Stage(folder.Engine("dir"), folder.Engine("old")));
    EXPECT_FALSE(copy.Stage(folder.Engine("missing"), folder.Engine("old")));
    // A target in a folder that does not exist is refused as well.
    EXPECT_FALSE(copy.Stage(folder.Engine("new"), folder.Engine("no-folder\\old")));
    EXPECT_EQ(CountEntries(folder.Utf8()), 3);
}

TEST_F(StagedCopy, LinkAtTheTargetIsReplacedNotTheFileItNames)
{
    folder.WriteUtf8("elsewhere", "linked bytes");
    fs::create_symlink(folder.Utf8("elsewhere"), folder.Utf8("link"));
    platform::StagedCopy copy;
    ASSERT_TRUE(copy.Stage(folder.Engine("new"), folder.Engine("link")));
    ASSERT_TRUE(copy.Commit());
    EXPECT_FALSE(fs::is_symlink(folder.Utf8("link")));
    EXPECT_EQ(folder.ReadUtf8("link"), "new bytes");
    EXPECT_EQ(folder.ReadUtf8("elsewhere"), "linked bytes");
}

TEST_F(StagedCopy, CopyCutShortByAFullDiskLeavesNothingBehind)
{
    folder.WriteUtf8("big", std::string(256 * 1024, 'b'));
    platform::StagedCopy copy;
    {
        // Caps file size at 64 KiB while in scope, so copying the 256 KiB file fails partway; the
        // limit is lifted again before Commit.
        FileSizeLimit limit(64 * 1024);
        EXPECT_FALSE(copy.Stage(folder.Engine("big"), folder.Engine("old")));
    }
    EXPECT_FALSE(copy.Commit());
    EXPECT_EQ(folder.ReadUtf8("old"), "old bytes");
    // Only new, old and big remain; no partial copy is left.
    EXPECT_EQ(CountEntries(folder.Utf8()), 3);
}

}  // namespace
