/*
 * Tests of the process's single message backlog: entries come back newest first, at most fifty are
 * kept, indexes past the end fail, and the backlog is written to and read from a save tree. Entry
 * builds a distinct entry for each number, so ExpectEntry can check that a given index holds a
 * given entry. Fill empties the shared instance and adds entries in order. The fixture clears it
 * again after each test. SaveAndLoad puts other entries in place before loading, so the counts
 * would show a load that appended to or kept them.
 */
#include "game/message/msg_log.h"

#include "foundation/save.h"
#include "msg_test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Every field carries n, so a mismatch shows which entry landed at an index. The text holds a line
// break so that saving is checked with multi-line text.
cMsgLog::cData Entry(int n)
{
    cMsgLog::cData entry;
    entry.name = "名前" + std::to_string(n);
    entry.text = "本文" + std::to_string(n) + "\n二行目";
    entry.face = "F" + std::to_string(n);
    entry.voice = "V" + std::to_string(n);
    return entry;
}

// A failed ASSERT here returns only from this helper. The test still fails, but it goes on to its
// next check.
void ExpectEntry(uint32_t index, int n)
{
    cMsgLog::cData entry;
    ASSERT_TRUE(cMsgLog::Instance()->Get(index, entry)) << "index " << index;
    cMsgLog::cData expected = Entry(n);
    EXPECT_EQ(entry.name, expected.name) << "index " << index;
    EXPECT_EQ(entry.text, expected.text) << "index " << index;
    EXPECT_EQ(entry.face, expected.face) << "index " << index;
    EXPECT_EQ(entry.voice, expected.voice) << "index " << index;
}

// Entries 1 to count added in order, so entry count is the newest.
void Fill(int count)
{
    cMsgLog::Instance()->Clear();
    for (int n = 1; n <= count; ++n) {
        cMsgLog::Instance()->Add(Entry(n));
    }
}

// The backlog is the process's one: each test leaves it empty, as the enable rules expect.
class MsgLog : public ::testing::Test {
protected:
    void TearDown() override { cMsgLog::Instance()->Clear(); }
};

TEST_F(MsgLog, NewestEntryComesFirst)
{
    Fill(3);
    ASSERT_EQ(cMsgLog::Instance()->Count(), 3);
    ExpectEntry(0, 3);
    ExpectEntry(1, 2);
    ExpectEntry(2, 1);
}

// With fifty entries, the oldest (entry 1) sits at index 49. A fifty-first keeps the count at 50
// and leaves entry 2 last.
TEST_F(MsgLog, FiftyFirstEntryDropsTheOldest)
{
    Fill(50);
    ASSERT_EQ(cMsgLog::Instance()->Count(), 50);
    ExpectEntry(49, 1);
    cMsgLog::Instance()->Add(Entry(51));
    ASSERT_EQ(cMsgLog::Instance()->Count(), 50);
    ExpectEntry(0, 51);
    ExpectEntry(49, 2);
}

TEST_F(MsgLog, GetPastTheEndLeavesTheEntryUntouched)
{
    // The out entry is seeded with Entry(7) to show that a failed Get, at Count() or at
    // UINT32_MAX, does not overwrite it.
    Fill(2);
    cMsgLog::cData entry = Entry(7);
    EXPECT_FALSE(cMsgLog::Instance()->Get(2, entry));
    EXPECT_FALSE(cMsgLog::Instance()->Get(UINT32_MAX, entry));
    EXPECT_EQ(entry.name, Entry(7).name);
    EXPECT_EQ(entry.voice, Entry(7).voice);
}

TEST_F(MsgLog, ClearRemovesEveryEntry)
{
    Fill(5);
    cMsgLog::Instance()->Clear();
    EXPECT_EQ(cMsgLog::Instance()->Count(), 0);
}

// Keys are the field name plus a three-digit index counted from the newest, so Name000 holds entry
// 2. Four strings per entry for two entries give eight, and Size goes in as an int. dropNewest is
// true here, yet the count stays 2 because this is a save.
TEST_F(MsgLog, SavedEntriesHaveTheirKeys)
{
    Fill(2);
    cSave node;
    cMsgLog::Instance()->Serialize(node, false, true);
    const cSave::cData& data = node.GetData();
    EXPECT_EQ(data.GetInt("Size"), 2);
    EXPECT_EQ(data.GetString("Name000"), Entry(2).name);
    EXPECT_EQ(data.GetString("Text000"), Entry(2).text);
    EXPECT_EQ(data.GetString("Face001"), Entry(1).face);
    EXPECT_EQ(data.GetString("Voice001"), Entry(1).voice);
    EXPECT_EQ(data.strings.size(), 8u);
    EXPECT_EQ(cMsgLog::Instance()->Count(), 2) << "saving changes nothing";
}

// Saves the backlog under "Log" of a root, writes and reads the tree, empties the backlog with
// other entries and loads it back.
void SaveAndLoad(bool dropNewest)
{
    // The inner scope ends the "Log" child before root is written out by Reload.
    cSave root;
    {
        cSave log("Log", root);
        cMsgLog::Instance()->Serialize(log, false, dropNewest);
    }
    cSave loaded;
    Reload(root, loaded);
    Fill(3);
    cSave log("Log", loaded);
    cMsgLog::Instance()->Serialize(log, true, dropNewest);
}

TEST_F(MsgLog, SaveTreeKeepsEveryEntryInOrder)
{
    Fill(50);
    SaveAndLoad(false);
    ASSERT_EQ(cMsgLog::Instance()->Count(), 50);
    for (uint32_t i = 0; i < 50; ++i) {
        ExpectEntry(i, 50 - static_cast<int>(i));
    }
}

TEST_F(MsgLog, LoadingDropsTheNewestEntryWhenAsked)
{
    Fill(50);
    SaveAndLoad(true);
    ASSERT_EQ(cMsgLog::Instance()->Count(), 49);
    ExpectEntry(0, 49);
    ExpectEntry(48, 1);

    cMsgLog::Instance()->Clear();
    SaveAndLoad(true);
    EXPECT_EQ(cMsgLog::Instance()->Count(), 0) << "nothing to drop";
}

// Size above 50 is held to 50, a negative or missing Size loads nothing, and only Name000 is
// stored. Index 0 therefore gets that name with an empty text, and with more than one entry the
// last index reads every field as empty. Fill(5) before each load shows that the load replaces
// what was there.
TEST_F(MsgLog, StoredSizeIsHeldToTheCapacity)
{
    const struct {
        bool present;
        int32_t size;
        int expected;
    } cases[] = {{true, 60, 50}, {true, 50, 50}, {true, 1, 1}, {true, 0, 0}, {true, -3, 0}, {false, 0, 0}};
    for (const auto& c : cases) {
        cSave node;
        if (c.present) {
            node.GetData().ints["Size"] = c.size;
        }
        node.GetData().strings["Name000"] = "最初";
        Fill(5);
        // SetLoading(true) makes Serialize read from the node instead of writing to it.
        node.SetLoading(true);
        cMsgLog::Instance()->Serialize(node, true, false);
        ASSERT_EQ(cMsgLog::Instance()->Count(), c.expected) << "Size " << c.size;
        if (c.expected > 1) {
            cMsgLog::cData entry = Entry(9);
            ASSERT_TRUE(cMsgLog::Instance()->Get(0, entry));
            EXPECT_EQ(entry.name, "最初");
            EXPECT_EQ(entry.text, "") << "absent keys read as empty";
            ASSERT_TRUE(cMsgLog::Instance()->Get(uint32_t(c.expected - 1), entry));
            EXPECT_EQ(entry.name, "") << "absent keys read as empty";
        }
    }
}

}  // namespace
