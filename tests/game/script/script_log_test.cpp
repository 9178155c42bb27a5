/*
 * Tests the read-text record. A cScriptLog bound to a file gathers the lines read in the current
 * pass as one open run, and Break, Reset, binding another file or destroying the log commits that
 * run into the global map under the file's name, joining runs that overlap or touch.
 * SaveReadRecord writes that map to "save/readed.dat" under the test's temporary folder, and
 * LoadReadRecord replaces the map with the file's entries. Every cScriptLog shares the one map.
 */
#include "game/script/script_log.h"

#include "foundation/stream.h"
#include "game/kernel/save_file.h"
#include "game/said_lines.h"
#include "game/state_bytes.h"
#include "game/test_save_folder.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

using state_bytes::Be32;
using state_bytes::Text8;
using Runs = std::vector<cScriptLog::cSeqNode>;

class ScriptLogTest : public ::testing::Test {
protected:
    // The map is shared by every log and outlives each test, so each test starts from an empty
    // one.
    ScriptLogTest() { cScriptLog::GlobalMap().clear(); }

    // Marks first through last, both included, as read; they join the record only when the run is
    // committed.
    static void ReadLines(cScriptLog& log, int32_t first, int32_t last)
    {
        for (int32_t line = first; line <= last; ++line) {
            log.SetLineRead(line);
        }
    }

    // The save folder is made first, because the record is written inside it.
    void WriteRecord(const std::string& bytes)
    {
        std::filesystem::create_directories(folder.Utf8("save"));
        folder.WriteUtf8("save/readed.dat", bytes);
    }
    std::string Record() const { return folder.ReadUtf8("save/readed.dat"); }

    TempFolder folder;
    TestSaveFolder saves{folder.Engine("save")};
};

// A record file entry by hand.
std::string Entry(const std::string& name, const Runs& runs)
{
    // The layout these tests expect: the name as Text8, the run count as Be32, then first and last
    // of each run as Be32.
    std::string bytes = Text8(name) + Be32(static_cast<int64_t>(runs.size()));
    for (const cScriptLog::cSeqNode& run : runs) {
        bytes += Be32(run.first) + Be32(run.last);
    }
    return bytes;
}

}  // namespace

TEST_F(ScriptLogTest, RunsReadInSequenceMergeWhenTheyMeet)
{
    cScriptLog log;
    log.SetFile("merge.txt");
    ReadLines(log, 0, 9);
    log.Break();
    ReadLines(log, 20, 24);
    log.Break();
    EXPECT_EQ(cScriptLog::GlobalMap()["merge.txt"], (Runs{{0, 9}, {20, 24}}));
    ReadLines(log, 10, 19);
    log.Break();
    EXPECT_EQ(cScriptLog::GlobalMap()["merge.txt"], (Runs{{0, 24}}));
}

TEST_F(ScriptLogTest, TouchingRunsJoinAndAGapKeepsThemApart)
{
    struct Case {
        Runs read;
        Runs merged;
    };
    const Case cases[] = {
        {{{0, 4}, {5, 9}}, {{0, 9}}},
        {{{0, 4}, {6, 9}}, {{0, 4}, {6, 9}}},
        {{{6, 9}, {0, 4}, {2, 7}}, {{0, 9}}},
        {{{3, 3}, {3, 3}}, {{3, 3}}},
    };
    for (const Case& c : cases) {
        cScriptLog::GlobalMap().clear();
        cScriptLog log;
        log.SetFile("join.txt");
        for (const cScriptLog::cSeqNode& run : c.read) {
            ReadLines(log, run.first, run.last);
            log.Break();
        }
        EXPECT_EQ(cScriptLog::GlobalMap()["join.txt"], c.merged);
    }
}

TEST_F(ScriptLogTest, LinesOfTheCurrentPassCountAsUnreadUntilTheRunBreaks)
{
    cScriptLog log;
    log.SetFile("pass.txt");
    ReadLines(log, 0, 3);
    EXPECT_FALSE(log.IsRead(2));
    log.Break();
    EXPECT_TRUE(log.IsRead(0));
    EXPECT_TRUE(log.IsRead(3));
    EXPECT_FALSE(log.IsRead(4));
    // Negative lines are never read.
    EXPECT_FALSE(log.IsRead(-1));
}

TEST_F(ScriptLogTest, AFileBoundAgainFindsItsRunsAndAReleasedOneCommitsItsOpenRun)
{
    {
        cScriptLog log;
        log.SetFile("again.txt");
        // The log goes without Break; destroying it commits 5 to 8.
        ReadLines(log, 5, 8);
    }
    cScriptLog other;
    // A name in another case finds the same runs.
    other.SetFile("AGAIN.TXT");
    EXPECT_TRUE(other.IsRead(5));
    EXPECT_TRUE(other.IsRead(8));
    EXPECT_FALSE(other.IsRead(9));
}

TEST_F(ScriptLogTest, AnUnboundRecordLeavesTheMapAlone)
{
    cScriptLog log;
    ReadLines(log, 0, 3);
    log.Break();
    EXPECT_TRUE(cScriptLog::GlobalMap().empty());
}

TEST_F(ScriptLogTest, TheRecordFileHoldsEveryFileInNameOrder)
{
    cScriptLog log;
    log.SetFile("b.txt");
    ReadLines(log, 0, 2);
    log.Break();
    ReadLines(log, 10, 10);
    log.SetFile("A.txt");
    // Binding "A.txt" commits b.txt's open 10 to 10 run. Reset then commits 300 to 70000 for
    // A.txt.
    ReadLines(log, 300, 70000);
    log.Reset();
    ASSERT_TRUE(SaveReadRecord());
    // The entry for "A.txt" comes before the entry for "b.txt".
    EXPECT_EQ(Record(), "ReadData" + Be32(2) + Entry("A.txt", {{300, 70000}}) + Entry("b.txt", {{0, 2}, {10, 10}}));
}

TEST_F(ScriptLogTest, AnEmptyRecordIsTwelveBytesAndTheFolderIsMadeWhenMissing)
{
    ASSERT_FALSE(std::filesystem::exists(folder.Utf8("save")));
    ASSERT_TRUE(SaveReadRecord());
    // Twelve bytes: the eight of "ReadData" and a count of zero.
    EXPECT_EQ(Record(), std::string("ReadData\0\0\0\0", 12));
}

TEST_F(ScriptLogTest, NamesOfMoreThan255BytesAreLeftOut)
{
    // The 256-byte name is dropped, so the count written is 1.
    cScriptLog::GlobalMap()[std::string(256, 'x')] = {{0, 1}};
    cScriptLog::GlobalMap()[std::string(255, 'y')] = {{0, 1}};
    ASSERT_TRUE(SaveReadRecord());
    EXPECT_EQ(Record(), "ReadData" + Be32(1) + Entry(std::string(255, 'y'), {{0, 1}}));
}

TEST_F(ScriptLogTest, ARecordIsReadBackAsWritten)
{
    // Runs that were never merged come back exactly as stored, unordered and overlapping.
    const std::string bytes = "ReadData" + Be32(2) + Entry("", {{1, 1}}) + Entry("s.txt", {{9, 12}, {0, 3}, {2, 5}});
    WriteRecord(bytes);
    ASSERT_TRUE(LoadReadRecord());
    // Loading keeps the runs exactly as stored and merges none.
    EXPECT_EQ(cScriptLog::GlobalMap()["s.txt"], (Runs{{9, 12}, {0, 3}, {2, 5}}));
    ASSERT_TRUE(SaveReadRecord());
    // The bytes written match the bytes read, including the entry with the empty name.
    EXPECT_EQ(Record(), bytes);
}

TEST_F(ScriptLogTest, NamesDifferingOnlyInCaseShareOneEntry)
{
    WriteRecord("ReadData" + Be32(2) + Entry("Case.txt", {{0, 4}}) + Entry("CASE.TXT", {{5, 6}, {20, 21}}));
    ASSERT_TRUE(LoadReadRecord());
    ASSERT_EQ(cScriptLog::GlobalMap().size(), 1u);
    // Both entries fall under one name, and their runs are appended in the order they were read.
    EXPECT_EQ(cScriptLog::GlobalMap()["case.txt"], (Runs{{0, 4}, {5, 6}, {20, 21}}));
    cScriptLog log;
    log.SetFile("case.TXT");
    log.Break();
    // Break merges the stored runs: 0 to 4 and 5 to 6 touch and become 0 to 6, while 20 to 21
    // stays apart.
    EXPECT_EQ(cScriptLog::GlobalMap()["case.txt"], (Runs{{0, 6}, {20, 21}}));
}

TEST_F(ScriptLogTest, ADamagedRecordKeepsTheEntriesBeforeTheDamage)
{
    cScriptLog::GlobalMap()["old.txt"] = {{0, 0}};
    const std::string good = "ReadData" + Be32(3) + Entry("one.txt", {{0, 9}});
    WriteRecord(good + Entry("two.txt", {{0, 1}, {5, 6}}).substr(0, 20));  // cut inside the second run
    EXPECT_FALSE(LoadReadRecord());
    // The header counts three entries, but the cut stops loading partway. The map keeps what was
    // read before the cut, including the first run of two.txt.
    EXPECT_EQ(cScriptLog::GlobalMap()["one.txt"], (Runs{{0, 9}}));
    EXPECT_EQ(cScriptLog::GlobalMap()["two.txt"], (Runs{{0, 1}}));
    // Loading replaced the map before reading, so the entry that was there before is gone.
    EXPECT_EQ(cScriptLog::GlobalMap().count("old.txt"), 0u);
}

TEST_F(ScriptLogTest, AForeignOrMissingRecordChangesNothing)
{
    cScriptLog::GlobalMap()["old.txt"] = {{0, 0}};
    // No record file exists yet.
    EXPECT_FALSE(LoadReadRecord());
    // A wrong header word, a count cut short, and an empty file.
    for (const std::string& bytes : {"ReadDatA" + Be32(0), std::string("ReadData\0\0", 10), std::string()}) {
        WriteRecord(bytes);
        EXPECT_FALSE(LoadReadRecord());
        // A failed load leaves the map as it was.
        EXPECT_EQ(cScriptLog::GlobalMap().size(), 1u);
    }
}

TEST_F(ScriptLogTest, RunsReachingTheLargestLineStillMerge)
{
    // Runs that end at INT32_MAX merge without going past it, giving 0 to INT32_MAX.
    WriteRecord("ReadData" + Be32(1) + Entry("big.txt", {{0, INT32_MAX}, {5, 10}, {INT32_MAX, INT32_MAX}}));
    ASSERT_TRUE(LoadReadRecord());
    cScriptLog log;
    log.SetFile("big.txt");
    log.Break();
    EXPECT_EQ(cScriptLog::GlobalMap()["big.txt"], (Runs{{0, INT32_MAX}}));
    EXPECT_TRUE(log.IsRead(INT32_MAX));
}

TEST_F(ScriptLogTest, AFailedWriteKeepsThePreviousRecord)
{
    const std::string before = "ReadData" + Be32(0);
    WriteRecord(before);
    cScriptLog::GlobalMap()["long.txt"] = Runs(100, {1, 2});
    {
        // Written files are held to 64 bytes, far below what 100 runs need, so the write fails.
        FileSizeLimit limit(64);
        EXPECT_FALSE(SaveReadRecord());
    }
    EXPECT_EQ(Record(), before);
    // The old record is still in place, and nothing else is left in the folder.
    EXPECT_EQ(CountEntries(folder.Utf8("save")), 1);
}

// The record that cannot be written at the end of a run is told in one line naming it and its
// file, whatever stops it: once, however often it is tried, until a write succeeds, after which a
// new failure is told again. A write that succeeds says nothing.
TEST_F(ScriptLogTest, AFailedWriteIsToldOnceUntilAWriteSucceeds)
{
    const std::string path = folder.Utf8("save/readed.dat");
    // The one line expected for each failure that gets told.
    const std::string told = UnwrittenLine("the read-text record", path);
    // Far longer than the limit that stands for a full disk, which the line itself stays below.
    cScriptLog::GlobalMap()["long.txt"] = Runs(1000, {1, 2});
    EXPECT_EQ(SaidWhile([] { EXPECT_TRUE(SaveReadRecord()); }), "");
    EXPECT_EQ(SaidWhile([] {
                  FileSizeLimit limit(1024);
                  EXPECT_FALSE(SaveReadRecord());
              }),
              told);
    std::filesystem::remove(path);
    // A directory in the record's place makes the write fail another way; that failure was already
    // told, so nothing is said.
    ASSERT_TRUE(std::filesystem::create_directory(path));
    EXPECT_EQ(SaidWhile([] { EXPECT_FALSE(SaveReadRecord()); }), "");
    std::filesystem::remove(path);
    // A write that succeeds clears the told state.
    EXPECT_EQ(SaidWhile([] { EXPECT_TRUE(SaveReadRecord()); }), "");
    std::filesystem::remove(path);
    ASSERT_TRUE(std::filesystem::create_directory(path));
    // The next failure is told again.
    EXPECT_EQ(SaidWhile([] { EXPECT_FALSE(SaveReadRecord()); }), told);
    std::filesystem::remove(path);
    EXPECT_EQ(SaidWhile([] { EXPECT_TRUE(SaveReadRecord()); }), "");
}
