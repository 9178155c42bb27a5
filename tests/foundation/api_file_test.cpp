/*
 * Tests cAPI_File on real files in a temporary folder: reading and moving in files opened with
 * Open, the zero answers of a closed object, and the two ways of writing. A file made with Create
 * only replaces what stood at its path when Close succeeds. Dropping the object, opening another
 * file or a failed write leaves the old file, and no temporary file, behind. OpenWrite changes an
 * existing file in place, and sizes and positions come back as their low 32 bits.
 */
#include "foundation/api_file.h"

#include "temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

TEST(APIFile, ReadFailsPastTheEndAndSucceedsForWhatRemains)
{
    TempFolder folder;
    folder.WriteUtf8("six", "abcdef");
    cAPI_File file;
    ASSERT_TRUE(file.Open(folder.Engine("six").c_str()));
    EXPECT_EQ(file.GetSize(), 6u);

    char buffer[4] = {};
    // From 4 of 6 bytes a read of 4 fails as a whole and gives no partial 2. The second seek keeps
    // the next read from depending on where the failed one left the position.
    ASSERT_TRUE(file.Seek(4));
    EXPECT_FALSE(file.Read(buffer, 4));
    ASSERT_TRUE(file.Seek(4));
    ASSERT_TRUE(file.Read(buffer, 2));
    EXPECT_EQ(std::string(buffer, 2), "ef");
    EXPECT_EQ(file.Tell(), 6u);
    // An open file is read-only: writing fails.
    EXPECT_FALSE(file.Write("x", 1));
}

TEST(APIFile, ClosedFileAnswersZeroAndFailsEveryCall)
{
    cAPI_File file;
    char byte = 0;
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(file.GetSize(), 0u);
    EXPECT_EQ(file.Tell(), 0u);
    // Even position 0 is refused: with nothing open every move fails, not only those out of range.
    EXPECT_FALSE(file.Seek(0));
    EXPECT_FALSE(file.Skip(0));
    EXPECT_FALSE(file.Read(&byte, 1));
    EXPECT_FALSE(file.Write(&byte, 1));
}

TEST(APIFile, OpeningClosesTheOpenFileEvenWhenTheNewOneFails)
{
    TempFolder folder;
    folder.WriteUtf8("there", "1");
    cAPI_File file;
    ASSERT_TRUE(file.Open(folder.Engine("there").c_str()));
    EXPECT_FALSE(file.Open(folder.Engine("missing").c_str()));
    EXPECT_FALSE(file.IsOpen());
    // Unlike Create, OpenWrite does not make a missing file.
    EXPECT_FALSE(file.OpenWrite(folder.Engine("missing").c_str()));
    // A folder is not a file for any mode.
    EXPECT_FALSE(file.Open(folder.Engine().c_str()));
    EXPECT_FALSE(file.Create(folder.Engine().c_str()));
    // Create fails when the folder that should hold the file does not exist.
    EXPECT_FALSE(file.Create(folder.Engine("no folder\\file").c_str()));
    EXPECT_FALSE(file.Open(""));
    EXPECT_FALSE(file.Open(nullptr));
}

TEST(APIFile, SeekAndSkipMoveByByteAndRefuseNegativePositions)
{
    TempFolder folder;
    folder.WriteUtf8("f", "0123456789");
    cAPI_File file;
    ASSERT_TRUE(file.Open(folder.Engine("f").c_str()));
    char byte = 0;
    ASSERT_TRUE(file.Seek(3));
    ASSERT_TRUE(file.Skip(4));
    ASSERT_TRUE(file.Read(&byte, 1));
    EXPECT_EQ(byte, '7');
    // Trace: Seek 3 plus Skip 4 gives 7, and reading '7' leaves 8. Skip -8 gives 0, and reading
    // '0' leaves 1. Skip -2 would then give -1, so it is refused.
    ASSERT_TRUE(file.Skip(-8));
    ASSERT_TRUE(file.Read(&byte, 1));
    EXPECT_EQ(byte, '0');
    EXPECT_FALSE(file.Skip(-2));
    EXPECT_FALSE(file.Seek(-1));
    EXPECT_EQ(file.Tell(), 1u);  // a refused move leaves the position
    // Past the end is a position like any other; reading there fails.
    ASSERT_TRUE(file.Seek(100));
    EXPECT_EQ(file.Tell(), 100u);
    EXPECT_FALSE(file.Read(&byte, 1));
}

TEST(APIFile, SizeAndPositionAreTheLow32BitsOfLargeFiles)
{
    TempFolder folder;
    // 2^32 + 3 bytes: GetSize keeps the low 32 bits, 3. Seeking to 2^32 + 2 reports Tell 2, and
    // the last byte reads as 0 because the sparse extension holds zeros.
    const uint64_t size = (uint64_t{1} << 32) + 3;
    {
        std::filesystem::path path = folder.Utf8("big");
        folder.WriteUtf8("big", "");
        std::error_code error;
        std::filesystem::resize_file(path, size, error);  // sparse: no disk space taken
        if (error) {
            GTEST_SKIP() << "file system without files over 4 GiB";
        }
    }
    cAPI_File file;
    ASSERT_TRUE(file.Open(folder.Engine("big").c_str()));
    EXPECT_EQ(file.GetSize(), 3u);
    ASSERT_TRUE(file.Seek(static_cast<int64_t>(size) - 1));
    EXPECT_EQ(file.Tell(), 2u);
    char byte = 1;
    ASSERT_TRUE(file.Read(&byte, 1));
    EXPECT_EQ(byte, 0);
}

TEST(APIFile, CreateReplacesTheOldFileOnlyAtClose)
{
    TempFolder folder;
    folder.WriteUtf8("slot.sav", "old contents");
    // The mode is set first so the test can show that the replacement keeps it.
    std::filesystem::permissions(folder.Utf8("slot.sav"), std::filesystem::perms(0640));
    {
        cAPI_File file;
        ASSERT_TRUE(file.Create(folder.Engine("slot.sav").c_str()));
        EXPECT_EQ(file.GetSize(), 0u);
        ASSERT_TRUE(file.Write("new", 3));
        EXPECT_EQ(file.GetSize(), 3u);
        char byte;
        EXPECT_FALSE(file.Read(&byte, 1));  // write access only
        // Until Close, the written bytes are not at the path; the old contents still read back.
        EXPECT_EQ(folder.ReadUtf8("slot.sav"), "old contents");
        EXPECT_TRUE(file.Close());
        EXPECT_FALSE(file.IsOpen());
        EXPECT_FALSE(file.Close()) << "nothing is open any more";
    }
    EXPECT_EQ(folder.ReadUtf8("slot.sav"), "new");
    EXPECT_EQ(std::filesystem::status(folder.Utf8("slot.sav")).permissions(),
              std::filesystem::perms(0640));
    // Only slot.sav may remain in the folder.
    EXPECT_EQ(CountEntries(folder.Utf8()), 1) << "a temporary file was left behind";

    // Seeking back over written bytes, as a stream patching a header does.
    cAPI_File file;
    ASSERT_TRUE(file.Create(folder.Engine("fresh").c_str()));
    ASSERT_TRUE(file.Write("abcd", 4));
    // Seeking back on a created file overwrites rather than appends: "abcd", then XY at 1, gives
    // "aXYd".
    ASSERT_TRUE(file.Seek(1));
    ASSERT_TRUE(file.Write("XY", 2));
    EXPECT_TRUE(file.Close());
    EXPECT_EQ(folder.ReadUtf8("fresh"), "aXYd");
}

TEST(APIFile, CreatedFileLeftWithoutCloseChangesNothing)
{
    TempFolder folder;
    folder.WriteUtf8("global.dat", "previous");
    {
        cAPI_File file;
        ASSERT_TRUE(file.Create(folder.Engine("global.dat").c_str()));
        ASSERT_TRUE(file.Write("half", 4));
    }
    // The object ended without Close, so nothing was committed.
    EXPECT_EQ(folder.ReadUtf8("global.dat"), "previous");
    {
        cAPI_File file;
        ASSERT_TRUE(file.Create(folder.Engine("new.dat").c_str()));
        ASSERT_TRUE(file.Write("half", 4));
        // Opening another file drops this one as well.
        ASSERT_TRUE(file.Open(folder.Engine("global.dat").c_str()));
    }
    // A new file dropped this way never appears at its path.
    EXPECT_FALSE(std::filesystem::exists(folder.Utf8("new.dat")));
    EXPECT_EQ(CountEntries(folder.Utf8()), 1) << "a temporary file was left behind";
}

TEST(APIFile, CloseReportsACommitThatDidNotHappen)
{
    TempFolder folder;
    cAPI_File file;
    ASSERT_TRUE(file.Create(folder.Engine("slot.sav").c_str()));
    ASSERT_TRUE(file.Write("new", 3));
    // Something now stands where the file was to go, and cannot be replaced by it.
    std::filesystem::create_directories(folder.Utf8("slot.sav/inside"));
    // Close returns false when the written file cannot take its place, and the folder standing
    // there is kept.
    EXPECT_FALSE(file.Close());
    EXPECT_TRUE(std::filesystem::is_directory(folder.Utf8("slot.sav")));
    EXPECT_EQ(CountEntries(folder.Utf8()), 1) << "a temporary file was left behind";

    // A file that never opened has nothing to commit.
    EXPECT_FALSE(file.Create(folder.Engine("no folder\\file").c_str()));
    EXPECT_FALSE(file.Close());
}

TEST(APIFile, FailedWriteKeepsTheOldFileAndRemovesTheTemporary)
{
    TempFolder folder;
    folder.WriteUtf8("global.dat", "previous");
    cAPI_File file;
    ASSERT_TRUE(file.Create(folder.Engine("global.dat").c_str()));
    {
        // The limit holds only around this write. Its failure still makes Close fail after the
        // later write succeeds, so a file missing bytes never replaces the old one.
        FileSizeLimit limit(4);
        EXPECT_FALSE(file.Write("0123456789", 10));
    }
    // Later writes succeeding do not make the file whole again.
    EXPECT_TRUE(file.Write("x", 1));
    EXPECT_FALSE(file.Close());
    EXPECT_EQ(folder.ReadUtf8("global.dat"), "previous");
    EXPECT_EQ(CountEntries(folder.Utf8()), 1) << "a temporary file was left behind";
}

TEST(APIFile, OpenWriteChangesAnExistingFileInPlace)
{
    TempFolder folder;
    folder.WriteUtf8("f", "0123");
    cAPI_File file;
    // OpenWrite keeps the existing bytes rather than emptying the file, so only the two written at
    // 2 change.
    ASSERT_TRUE(file.OpenWrite(folder.Engine("f").c_str()));
    EXPECT_EQ(file.GetSize(), 4u);
    ASSERT_TRUE(file.Seek(2));
    ASSERT_TRUE(file.Write("ab", 2));
    EXPECT_TRUE(file.Close());
    EXPECT_EQ(folder.ReadUtf8("f"), "01ab");
}

}  // namespace
