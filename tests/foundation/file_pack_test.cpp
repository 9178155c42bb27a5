/*
 * Tests the pack format end to end. cPackWriter builds a pack image, ReadPackHeader and
 * ReadPackIndex parse it, cFilePack mounts packs from a folder and finds entries by name, and
 * ReadPackEntry reads one entry's bytes back. RawIndex lays the header and index out byte by byte
 * apart from the writer, so tests can compare the writer's output with it and feed damaged or
 * unsorted indexes to the readers. The PackFolder fixture gives each test a temporary folder, a
 * cFilePack rooted there, and helpers that write one-entry packs and read an entry back as text.
 */
#include "foundation/file_pack.h"

#include "foundation/buf.h"
#include "foundation/coder.h"
#include "foundation/str_util.h"
#include "foundation/stream.h"
#include "temp_folder.h"
#include "test_game.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

struct RawEntry {
    // Stored as given ahead of the name; the entry tests show key 0 data stored unchanged and key
    // 200 data stored altered.
    uint8_t key;
    std::string name;  // plain; scrambled when the index is laid out
    uint32_t offset;
    uint32_t size;
};

// Appends value little-endian, lowest byte first, so 0x01020304 becomes 04 03 02 01.
void PutLE32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<uint8_t>(value >> shift));
    }
}

// A pack header and index laid out by hand, entries in the order given.
std::vector<uint8_t> RawIndex(uint32_t priority, uint32_t count, const std::vector<RawEntry>& entries,
                              uint32_t version = 204)
{
    // The header is 20 bytes: the 8-byte signature, then version, priority and entry count as
    // 32-bit words. Each entry then takes 10 bytes plus its name.
    std::vector<uint8_t> out = Bytes("ZEMBPACK");  // signature, no terminator
    PutLE32(out, version);
    PutLE32(out, priority);
    PutLE32(out, count);
    // The keystream is not restarted per entry, so an entry's scrambled name depends on the
    // lengths of every name before it.
    cEncodeMT keystream(kPackSeed);  // one stream through every name of the index
    for (const RawEntry& entry : entries) {
        out.push_back(entry.key);                                // key byte
        out.push_back(static_cast<uint8_t>(entry.name.size()));  // name length
        for (char c : entry.name) {                              // scrambled name
            out.push_back(static_cast<uint8_t>(c) ^ keystream.NextByte());
        }
        PutLE32(out, entry.offset);  // data offset
        PutLE32(out, entry.size);    // data size
    }
    return out;
}

// A failed Build records a test failure with the writer's message; the bytes are returned either
// way.
std::vector<uint8_t> Built(const cPackWriter& writer)
{
    std::vector<uint8_t> bytes;
    std::string error;
    EXPECT_TRUE(writer.Build(bytes, error)) << error;
    return bytes;
}

// ASSERT inside a void helper ends only this helper, not the calling test.
void WriteBytes(const std::string& enginePath, const std::vector<uint8_t>& bytes)
{
    ASSERT_TRUE(platform::WriteWholeFile(enginePath, bytes.data(), bytes.size())) << enginePath;
}

// The outcome of each reading stage, the header's priority, and whatever entries the index reader
// produced, even when it failed.
struct Index {
    bool headerRead = false;
    bool indexRead = false;
    uint32_t priority = 0;
    std::vector<cFilePack::cFileInfo> entries;
};

// The index is read only when the header is accepted, and it uses the entry count the header gave.
Index ReadIndex(std::vector<uint8_t> bytes)
{
    Index index;
    cStream stream(bytes.data(), static_cast<uint32_t>(bytes.size()));
    uint32_t count = 0;
    index.headerRead = ReadPackHeader(stream, index.priority, count);
    if (index.headerRead) {
        index.indexRead = ReadPackIndex(stream, count, index.entries);
    }
    return index;
}

// Joins the names with a ';' after each, e.g. "a;b;", so a whole list compares as one string.
std::string Names(const std::vector<cFilePack::cFileInfo>& entries)
{
    std::string out;
    for (const auto& entry : entries) {
        out += entry.name + ";";
    }
    return out;
}

void ExpectBytes(const cBuf& buffer, const std::vector<uint8_t>& expected)
{
    ASSERT_EQ(buffer.GetSize(), expected.size());
    const auto* got = static_cast<const uint8_t*>(buffer.GetData());
    for (size_t i = 0; i < expected.size(); ++i) {
        ASSERT_EQ(got[i], expected[i]) << "byte " << i;
    }
}

// Each byte is i * 31 + i / 256, truncated. Because 31 is odd, every run of 256 bytes holds every
// byte value, and the i / 256 term shifts the pattern from one run to the next.
std::vector<uint8_t> AllByteValues(size_t size)
{
    std::vector<uint8_t> data(size);
    for (size_t i = 0; i < size; ++i) {
        data[i] = static_cast<uint8_t>(i * 31 + i / 256);
    }
    return data;
}

TEST(PackIndex, WriterOutputReadsBackSortedWithNamesScrambledOnDisk)
{
    cPackWriter writer(7);
    writer.AddData("a_b", Bytes("1"), 3);
    writer.AddData("aZb", Bytes("22"), 0);
    writer.AddData("dir\\aab", Bytes("333"), 255);
    std::vector<uint8_t> bytes = Built(writer);

    // The hand-made layout of the same index: "_" sorts after every letter.
    std::vector<RawEntry> expected = {
        {0, "aZb", 0, 2}, {3, "a_b", 0, 1}, {255, "dir\\aab", 0, 3}};
    // Data begins after the index: 20 header bytes, 10 fixed bytes for each of 3 entries, and
    // names of 3, 3 and 7 bytes, so 63. Entries' data follow in index order.
    uint32_t offset = 20 + 3 * 10 + 3 + 3 + 7;
    for (RawEntry& entry : expected) {
        entry.offset = offset;
        offset += entry.size;
    }
    std::vector<uint8_t> index = RawIndex(7, 3, expected);
    // The image is exactly the index followed by the 2 + 1 + 3 data bytes.
    ASSERT_EQ(bytes.size(), index.size() + 6);
    for (size_t i = 0; i < index.size(); ++i) {
        ASSERT_EQ(bytes[i], index[i]) << "byte " << i;
    }
    // Bytes 22 to 24 hold the first entry's name, after its key at 20 and its length at 21, and
    // the plain text must not appear there.
    EXPECT_EQ(std::string(bytes.begin() + 22, bytes.begin() + 25).find("aZb"), std::string::npos);

    Index read = ReadIndex(bytes);
    ASSERT_TRUE(read.headerRead && read.indexRead);
    EXPECT_EQ(read.priority, 7u);
    EXPECT_EQ(Names(read.entries), "aZb;a_b;dir\\aab;");
    EXPECT_EQ(read.entries[2].key, 255);
    // offset has run past the last entry's 3 bytes, so that entry starts at offset - 3.
    EXPECT_EQ(read.entries[2].offset, offset - 3);
}

TEST(PackIndex, IndexSpanningManyReadWindowsReadsWhole)
{
    // About 350 KiB of index; every name is checked, so a seam between windows cannot hide.
    cPackWriter writer(0);
    std::vector<std::string> names;
    // The "entry%04d_" prefix keeps the names in insertion order once sorted, so entries[i] can be
    // compared with names[i]. Names of 110 to 159 bytes spread the index across many read windows.
    for (int i = 0; i < 3000; ++i) {
        names.push_back(StrFormat("entry%04d_", i) + std::string(100 + i % 50, 'x'));
        writer.AddData(names.back(), Bytes("d"), cPackWriter::KeyFor(names.back()));
    }
    Index read = ReadIndex(Built(writer));
    ASSERT_TRUE(read.indexRead);
    ASSERT_EQ(read.entries.size(), names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        ASSERT_EQ(read.entries[i].name, names[i]) << "entry " << i;
        ASSERT_EQ(read.entries[i].size, 1u) << "entry " << i;
    }
}

TEST(PackIndex, DamagedHeadersAreRefused)
{
    std::vector<RawEntry> one = {{0, "a", 0, 0}};
    std::vector<uint8_t> badSignature = RawIndex(1, 1, one);
    // The signature's last byte.
    badSignature[7] = 'X';
    std::vector<uint8_t> shortHeader = RawIndex(1, 1, one);
    // One byte short of the 20-byte header.
    shortHeader.resize(19);
    // In order: a bad signature, version 203 instead of the default 204, a count of 0, a short
    // header, and no bytes at all.
    const std::vector<uint8_t> cases[] = {
        badSignature, RawIndex(1, 1, one, 203), RawIndex(1, 0, one), shortHeader, {},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_FALSE(ReadIndex(cases[i]).headerRead) << "case " << i;
    }
}

TEST(PackIndex, IndexEndingEarlyKeepsTheEntriesBeforeTheDamage)
{
    std::vector<RawEntry> entries = {{0, "a", 1, 2}, {0, "b", 3, 4}, {0, "c", 5, 6}};
    std::vector<uint8_t> cut = RawIndex(1, 3, entries);
    cut.resize(cut.size() - 1);  // the last size field loses a byte
    std::vector<uint8_t> emptyName = RawIndex(1, 3, entries);
    // 20 header bytes plus the first entry's 10 fixed bytes and 1-byte name reach the second
    // entry; +1 skips its key byte to its name length.
    emptyName[20 + 11 + 1] = 0;  // second entry's name length
    struct Case {
        std::vector<uint8_t> bytes;
        std::string kept;
    };
    // kept is what the reader still returns: the cut file loses only c, the empty name stops
    // before b, and a count of 4 keeps all three real entries.
    const Case cases[] = {
        {cut, "a;b;"},
        {emptyName, "a;"},
        {RawIndex(1, 4, entries), "a;b;c;"},  // one entry more than the file holds
    };
    for (const Case& c : cases) {
        Index read = ReadIndex(c.bytes);
        ASSERT_TRUE(read.headerRead);
        EXPECT_FALSE(read.indexRead) << c.kept;
        EXPECT_EQ(Names(read.entries), c.kept);
    }
}

TEST(PackIndex, EntryCountBeyondWhatTheFileHoldsReservesNoMoreThanFits)
{
    std::vector<RawEntry> entries = {{0, "a", 1, 2}, {0, "b", 3, 4}};
    Index read = ReadIndex(RawIndex(1, 0xFFFFFFFFu, entries));
    ASSERT_TRUE(read.headerRead);
    EXPECT_FALSE(read.indexRead);
    EXPECT_EQ(read.entries.size(), 2u);
    // A count of 0xFFFFFFFF must not size the vector up front; the capacity shows no more entries
    // were reserved than the bytes could hold.
    EXPECT_LE(read.entries.capacity(), 2u);
}

class PackFolder : public ::testing::Test {
protected:
    // Writes fileName into the fixture folder as a pack holding the single entry entryName.
    void Write(const std::string& fileName, uint32_t priority, const std::string& entryName, const std::string& text)
    {
        cPackWriter writer(priority);
        writer.AddData(entryName, Bytes(text), cPackWriter::KeyFor(entryName));
        WriteBytes(folder.Engine(fileName), Built(writer));
    }

    // The text of the entry that answers name, or "" when none does.
    std::string Read(const char* name)
    {
        std::string path;
        cFilePack::cFileInfo info;
        cBuf buffer;
        // Find fills path with the pack file holding the entry and info with its index record,
        // which ReadPackEntry then reads from that file.
        if (!packs->Find(name, path, info) || !ReadPackEntry(buffer, path, info)) {
            return "";
        }
        return std::string(static_cast<const char*>(buffer.GetData()), buffer.GetSize());
    }

    TempFolder folder;
    // Rooted at the fixture folder, so Open takes pack names relative to it.
    std::unique_ptr<cFilePack> packs = cFilePack::Create(folder.Engine());
};

TEST_F(PackFolder, HigherPriorityAnswersFirstAndEqualPrioritiesKeepMountOrder)
{
    Write("low.dat", 1, "x.txt", "low");
    Write("high.dat", 5, "x.txt", "high");
    Write("a.dat", 3, "y.txt", "a");
    Write("b.dat", 3, "y.txt", "b");
    Write("z.dat", 3, "y.txt", "z");
    // Until the folder is mounted, mount order alone decides.
    ASSERT_TRUE(packs->Open("low.dat"));
    ASSERT_TRUE(packs->Open("z.dat"));
    ASSERT_TRUE(packs->Open("high.dat"));
    EXPECT_EQ(Read("x.txt"), "low");
    ASSERT_TRUE(packs->OpenAll());
    EXPECT_TRUE(packs->Finalize());
    // After OpenAll and Finalize, priority 5 wins x.txt. Among the priority-3 packs, z.dat answers
    // y.txt because it was mounted before OpenAll added a.dat and b.dat.
    EXPECT_EQ(Read("x.txt"), "high");
    EXPECT_EQ(Read("y.txt"), "z");
}

TEST_F(PackFolder, LookupIgnoresCaseAndOneLeadingBackslash)
{
    Write("p.dat", 0, "dir\\File.txt", "found");
    ASSERT_TRUE(packs->Open("p.dat"));
    EXPECT_EQ(Read("\\DIR\\file.TXT"), "found");
    EXPECT_EQ(Read("dir\\FILE.txt"), "found");
    // Only one leading backslash is dropped, and '/' does not act as a separator.
    EXPECT_EQ(Read("\\\\dir\\File.txt"), "");
    EXPECT_EQ(Read("dir/File.txt"), "");

    std::string path = "untouched";
    cFilePack::cFileInfo info;
    EXPECT_FALSE(packs->Find("missing", path, info));
    // A failed Find leaves path as it was.
    EXPECT_EQ(path, "untouched");
    ASSERT_TRUE(packs->Find("dir\\file.txt", path, info));
    EXPECT_EQ(path, folder.Engine("p.dat"));
    // The record keeps the case stored in the pack.
    EXPECT_EQ(info.name, "dir\\File.txt");
    EXPECT_EQ(info.size, 5u);
}

TEST_F(PackFolder, UnsortedIndexMissesNamesTheSearchSkipsOver)
{
    // "c" stored before "b": the binary search for "b" compares with "c" first and looks left.
    std::vector<RawEntry> entries = {{0, "a", 0, 1}, {0, "c", 0, 1}, {0, "b", 0, 1}};
    WriteBytes(folder.Engine("unsorted.dat"), RawIndex(0, 3, entries));
    ASSERT_TRUE(packs->Open("unsorted.dat"));
    std::string path;
    cFilePack::cFileInfo info;
    EXPECT_TRUE(packs->Find("a", path, info));
    EXPECT_TRUE(packs->Find("c", path, info));
    EXPECT_FALSE(packs->Find("b", path, info));
}

TEST_F(PackFolder, PackNameIsTriedOnceFromAnyFolderInAnyCase)
{
    EXPECT_FALSE(packs->Open("system.dat"));
    Write("system.dat", 9, "s.txt", "system");
    // The failed first Open used up the one try of system.dat. Later Opens in any case or from
    // another folder report success yet mount nothing, and OpenAll skips it too, so s.txt stays
    // unreadable.
    EXPECT_TRUE(packs->Open("SYSTEM.DAT"));
    EXPECT_TRUE(packs->Open("other\\System.dat"));
    ASSERT_TRUE(packs->OpenAll());
    EXPECT_EQ(Read("s.txt"), "");
}

TEST_F(PackFolder, DamagedPackFailsToMountYetKeepsItsReadablePrefix)
{
    std::vector<uint8_t> good = RawIndex(0, 2, {{0, "a", 0, 4}, {0, "b", 0, 4}});
    // Dropping 2 bytes cuts the second entry's size field.
    std::vector<uint8_t> cut(good.begin(), good.end() - 2);
    WriteBytes(folder.Engine("cut.dat"), cut);
    std::vector<uint8_t> foreign = good;
    // A changed first byte spoils the signature.
    foreign[0] = 'z';
    WriteBytes(folder.Engine("foreign.dat"), foreign);

    EXPECT_FALSE(packs->Open("cut.dat"));
    EXPECT_FALSE(packs->Open("foreign.dat"));
    EXPECT_FALSE(packs->Open("missing.dat"));
    // The first entry's data is the signature itself.
    EXPECT_EQ(Read("a"), "ZEMB");
    // Although cut.dat failed to mount, a was found from its readable prefix; b's record was cut,
    // so b is not found.
    EXPECT_EQ(Read("b"), "");
}

TEST_F(PackFolder, FolderWithoutPacksIsNoError)
{
    EXPECT_TRUE(packs->OpenAll());
    EXPECT_EQ(Read("anything"), "");
}

TEST(PackEntry, PlainAndScrambledEntriesReadBackByteForByte)
{
    TempFolder folder;
    std::vector<uint8_t> data = AllByteValues(3000);
    cPackWriter writer(0);
    writer.AddData("plain", data, 0);
    writer.AddData("scrambled", data, 200);
    std::vector<uint8_t> bytes = Built(writer);
    WriteBytes(folder.Engine("p.dat"), bytes);
    Index index = ReadIndex(bytes);
    ASSERT_EQ(index.entries.size(), 2u);

    const cFilePack::cFileInfo& plain = index.entries[0];
    // Key 0 leaves the data as given at its offset, while key 200 stores it altered; both must
    // still read back as the original.
    EXPECT_TRUE(std::equal(data.begin(), data.end(), bytes.begin() + plain.offset));
    const cFilePack::cFileInfo& scrambled = index.entries[1];
    EXPECT_FALSE(std::equal(data.begin(), data.end(), bytes.begin() + scrambled.offset));

    for (const cFilePack::cFileInfo& entry : index.entries) {
        cBuf buffer;
        ASSERT_TRUE(ReadPackEntry(buffer, folder.Engine("p.dat"), entry)) << entry.name;
        ExpectBytes(buffer, data);
    }
}

TEST(PackEntry, EmptyOrOutOfFileEntriesFailBeforeAnythingIsAllocated)
{
    TempFolder folder;
    std::vector<uint8_t> bytes(100, 0x11);
    WriteBytes(folder.Engine("f.dat"), bytes);
    struct Case {
        const char* what;
        uint32_t offset;
        uint32_t size;
    };
    // Each case must fail. Size 0, an end at 101 in a 100-byte file, and an offset past the end
    // are out of range. 0xFFFFFFFF + 2 wraps to 1 in 32 bits and would otherwise look in range.
    const Case cases[] = {
        {"size 0", 10, 0},
        {"one byte past the end", 50, 51},
        {"offset past the end", 101, 1},
        {"end wraps at 32 bits", 0xFFFFFFFFu, 2},
    };
    for (const Case& c : cases) {
        cBuf buffer;
        cFilePack::cFileInfo entry;
        entry.offset = c.offset;
        entry.size = c.size;
        EXPECT_FALSE(ReadPackEntry(buffer, folder.Engine("f.dat"), entry)) << c.what;
        // A refused entry leaves the buffer empty.
        EXPECT_EQ(buffer.GetSize(), 0u) << c.what;
    }
    cBuf buffer;
    cFilePack::cFileInfo whole;
    // Offset 0 with size 100 covers exactly the whole file, the largest entry that fits.
    whole.size = 100;
    EXPECT_FALSE(ReadPackEntry(buffer, folder.Engine("missing.dat"), whole));
    ASSERT_TRUE(ReadPackEntry(buffer, folder.Engine("f.dat"), whole));
    ExpectBytes(buffer, bytes);
}

TEST(PackEntry, OffsetsOfTwoGibibytesAndMoreAreRead)
{
    TempFolder folder;
    std::vector<uint8_t> data = AllByteValues(4096);
    // Both offsets are 2^31 or more, beyond the range of a signed 32-bit integer.
    const uint32_t offsets[] = {0x80000000u, 0xC0000010u};
    std::vector<uint8_t> stored = data;
    cEncodeMT keystream(PackDataSeed(77));
    // The second entry has key 77, so its data is stored XORed with the keystream seeded by
    // PackDataSeed(77), and reading must undo it.
    XorKeystream(keystream, stored.data(), stored.size());
    std::vector<uint8_t> index = RawIndex(0, 2, {{0, "far", offsets[0], 4096}, {77, "farther", offsets[1], 4096}});
    {
        // A sparse file: only the index and the two entries take disk space.
        std::ofstream out(folder.Utf8("big.dat"), std::ios::binary);
        out.write(reinterpret_cast<const char*>(index.data()), static_cast<std::streamsize>(index.size()));
        out.seekp(offsets[0]);
        out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
        out.seekp(offsets[1]);
        out.write(reinterpret_cast<const char*>(stored.data()), static_cast<std::streamsize>(stored.size()));
        ASSERT_TRUE(out.good());
    }
    std::unique_ptr<cFilePack> packs = cFilePack::Create(folder.Engine());
    ASSERT_TRUE(packs->Open("big.dat"));
    for (const char* name : {"far", "farther"}) {
        std::string path;
        cFilePack::cFileInfo info;
        cBuf buffer;
        ASSERT_TRUE(packs->Find(name, path, info)) << name;
        ASSERT_TRUE(ReadPackEntry(buffer, path, info)) << name;
        ExpectBytes(buffer, data);
    }
}

}  // namespace
