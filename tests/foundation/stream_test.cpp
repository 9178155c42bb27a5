/*
 * Unit tests for cStream in its memory kinds (a growable buffer, a caller-owned fixed block, and a
 * cache holding bytes copied out of another stream) and its file kind, plus the big-endian
 * integer, length-prefixed string and copy helpers built on it. Most memory tests build a
 * MemoryKinds fixture and run one set of checks over all three kinds, so the rules they share,
 * such as the seek range, all-or-nothing reads and a fixed size, are checked for each. Copies of a
 * cStream share one state: bytes, position and, for files, the pending file and its close. File
 * tests run in a TempFolder and check that written bytes reach the disk only on Close, with no
 * temporary file left behind.
 */
#include "foundation/stream.h"

#include "byte_compare.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Everything the stream holds, read from its start; the position is left at the end.
Bytes Contents(cStream& stream)
{
    Bytes out(stream.GetSize());
    // Seeking to 0 first makes the read cover the whole stream whatever the position was; an empty
    // stream skips Read since an empty vector may give a null data pointer.
    EXPECT_TRUE(stream.Seek(cStream::kSeekStart, 0));
    if (!out.empty()) {
        EXPECT_TRUE(stream.Read(out.data(), static_cast<uint32_t>(out.size())));
    }
    return out;
}

// One stream of each memory-backed kind holding the given bytes, positioned at 0. The fixed
// block and the source of the cache live as long as the fixture.
struct MemoryKinds {
    explicit MemoryKinds(const Bytes& bytes) : block(bytes), source(bytes)
    {
        // The growable kind gets its bytes by writing them, which leaves the position at the end,
        // hence the seek back to 0.
        cStream grown;
        if (!bytes.empty()) {
            EXPECT_TRUE(grown.Write(bytes.data(), static_cast<uint32_t>(bytes.size())));
        }
        EXPECT_TRUE(grown.Seek(cStream::kSeekStart, 0));
        cStream fixed(block.data(), static_cast<uint32_t>(block.size()));
        cStream cacheSource(source.data(), static_cast<uint32_t>(source.size()));
        // The cache copies all source.size() bytes out of a second stream over source, so it
        // starts with the same ten bytes as the other kinds at position 0.
        cStream cache(cacheSource, static_cast<uint32_t>(source.size()));
        // The locals go out of scope here; the copies kept in kinds carry on, since copies share
        // state (see CopiesShareOnePosition).
        kinds = {{"growable", grown}, {"memory", fixed}, {"cache", cache}};
    }

    Bytes block;
    Bytes source;
    std::vector<std::pair<std::string, cStream>> kinds;
};

const Bytes kTen = {10, 11, 12, 13, 14, 15, 16, 17, 18, 19};

TEST(Stream, MemoryKindsSeekOnlyWithinZeroToSize)
{
    const struct {
        uint32_t from;
        uint8_t origin;
        int64_t offset;
        bool ok;
        uint32_t position;  // after the call
    } cases[] = {
        {3, cStream::kSeekStart, 10, true, 10},  // the size itself is allowed
        {3, cStream::kSeekStart, 0, true, 0},
        {3, cStream::kSeekStart, 11, false, 3},
        {3, cStream::kSeekStart, -1, false, 3},
        {3, cStream::kSeekEnd, -3, true, 7},
        {3, cStream::kSeekEnd, 1, false, 3},
        {3, cStream::kSeekEnd, -10, true, 0},
        {3, cStream::kSeekEnd, -11, false, 3},
        {4, cStream::kSeekCurrent, 3, true, 7},
        {4, cStream::kSeekCurrent, -5, false, 4},
        {4, 7, -4, true, 0},  // an unknown origin counts from the current position
        {4, 7, 7, false, 4},
        // Offsets that would land in range if cut to 32 bits.
        {3, cStream::kSeekStart, 0x100000005LL, false, 3},
        {3, cStream::kSeekCurrent, -0x100000000LL, false, 3},
        {3, cStream::kSeekEnd, INT64_MIN, false, 3},
        {3, cStream::kSeekEnd, INT64_MAX, false, 3},
        {3, cStream::kSeekCurrent, INT64_MAX, false, 3},
    };
    for (const auto& c : cases) {
        // Each case builds a new fixture, so every kind starts from the same ten bytes.
        MemoryKinds fixture(kTen);
        for (auto& [kind, stream] : fixture.kinds) {
            std::string what = kind + " from " + std::to_string(c.from) + " origin " + std::to_string(c.origin) +
                               " offset " + std::to_string(c.offset);
            ASSERT_TRUE(stream.Seek(cStream::kSeekStart, c.from)) << what;
            // The position is read back through GetRemaining as 10 - position. Worked case: from
            // 3, kSeekEnd with -3 lands at 7; with -11 it would land at -1, so the seek fails and
            // the position stays 3.
            EXPECT_EQ(stream.Seek(c.origin, c.offset), c.ok) << what;
            EXPECT_EQ(stream.GetRemaining(), 10 - c.position) << what;
            EXPECT_EQ(stream.GetSize(), 10u) << what;
        }
    }
}

TEST(Stream, MemoryKindsReadAllOrNothing)
{
    MemoryKinds fixture(kTen);
    for (auto& [kind, stream] : fixture.kinds) {
        ASSERT_TRUE(stream.Seek(cStream::kSeekStart, 7)) << kind;
        uint8_t buffer[4] = {0xEE, 0xEE, 0xEE, 0xEE};
        // At position 7 only 3 bytes remain, so a 4-byte read fails as a whole: the buffer keeps
        // its 0xEE fill and the position does not move.
        EXPECT_FALSE(stream.Read(buffer, 4)) << kind;
        EXPECT_EQ(stream.GetRemaining(), 3u) << kind;
        ExpectBytes(Bytes(buffer, buffer + 4), {0xEE, 0xEE, 0xEE, 0xEE}, kind + " after the refused read");
        EXPECT_FALSE(stream.Read(nullptr, 1)) << kind;
        // Lengths that would wrap position + n into range.
        EXPECT_FALSE(stream.Read(buffer, UINT32_MAX - 1)) << kind;
        EXPECT_FALSE(stream.Write(buffer, UINT32_MAX - 1)) << kind;
        EXPECT_EQ(stream.GetRemaining(), 3u) << kind;
        EXPECT_EQ(stream.GetSize(), 10u) << kind;
        // The three remaining bytes are 17, 18 and 19; ReadByte fills a char, so each is cast to
        // uint8_t before comparing.
        for (uint8_t expected : {17, 18, 19}) {
            char byte = 0;
            EXPECT_TRUE(stream.ReadByte(byte)) << kind;
            EXPECT_EQ(static_cast<uint8_t>(byte), expected) << kind;
        }
        char byte = 0;
        EXPECT_FALSE(stream.ReadByte(byte)) << kind;
        // A zero-length read succeeds even at the end of the stream.
        EXPECT_TRUE(stream.Read(buffer, 0)) << kind;
        ASSERT_TRUE(stream.Seek(cStream::kSeekStart, 1)) << kind;
        // Four bytes from position 1 are 11 to 14 and leave 10 - 5 = 5 remaining.
        EXPECT_TRUE(stream.Read(buffer, 4)) << kind;
        ExpectBytes(Bytes(buffer, buffer + 4), {11, 12, 13, 14}, kind);
        EXPECT_EQ(stream.GetRemaining(), 5u) << kind;
    }
}

TEST(Stream, FixedBlocksNeverGrow)
{
    MemoryKinds fixture({1, 2, 3});
    for (size_t k = 1; k < fixture.kinds.size(); ++k) {  // the memory block and the cache
        auto& [kind, stream] = fixture.kinds[k];
        const uint8_t data[] = {7, 8};
        ASSERT_TRUE(stream.Seek(cStream::kSeekStart, 2)) << kind;
        // From position 2 of 3 only one byte fits: the 2-byte write is refused entirely, the
        // 1-byte write replaces the 3 and reaches the end, after which even WriteByte fails.
        EXPECT_FALSE(stream.Write(data, 2)) << kind;
        EXPECT_FALSE(stream.Write(nullptr, 1)) << kind;
        EXPECT_TRUE(stream.Write(data, 1)) << kind;
        EXPECT_FALSE(stream.WriteByte(9)) << kind;
        EXPECT_EQ(stream.GetSize(), 3u) << kind;
        ExpectBytes(Contents(stream), {1, 2, 7}, kind);
    }
    ExpectBytes(fixture.block, {1, 2, 7}, "the caller's block is written in place");
    ExpectBytes(fixture.source, {1, 2, 3}, "the cache's source is left alone");
}

TEST(Stream, GrowableStreamGrowsOnlyFromItsPosition)
{
    const struct {
        Bytes start;
        uint32_t position;
        Bytes write;
        bool byteWise;
        Bytes expected;
    } cases[] = {
        {{1, 2, 3}, 0, {9, 9, 9, 9, 9}, false, {9, 9, 9, 9, 9}},
        {{1, 2, 3}, 1, {7, 8, 9, 10}, false, {1, 7, 8, 9, 10}},
        {{1, 2, 3}, 1, {7}, true, {1, 7, 3}},  // a byte inside replaces
        {{1, 2, 3}, 3, {7, 8}, true, {1, 2, 3, 7, 8}},  // bytes at the end append
        {{}, 0, {5}, true, {5}},
        {{1, 2}, 2, {}, false, {1, 2}},
    };
    for (const auto& c : cases) {
        cStream stream;
        if (!c.start.empty()) {
            ASSERT_TRUE(stream.Write(c.start.data(), static_cast<uint32_t>(c.start.size())));
        }
        ASSERT_TRUE(stream.Seek(cStream::kSeekStart, c.position));
        if (c.byteWise) {
            for (uint8_t b : c.write) {
                EXPECT_TRUE(stream.WriteByte(b));
            }
        } else {
            // An empty write passes the address of a local byte, so Write never sees the null
            // pointer an empty vector may return.
            uint8_t none = 0;
            EXPECT_TRUE(stream.Write(c.write.empty() ? &none : c.write.data(), static_cast<uint32_t>(c.write.size())));
        }
        // Remaining is size - position - written: {1, 2, 3} written at 1 with four bytes grows to
        // 5 with the position at 5, so 0 remain; a single byte written inside replaces instead of
        // inserting, as the {1, 7, 3} case shows.
        EXPECT_EQ(stream.GetRemaining(), c.expected.size() - c.position - c.write.size());
        ExpectBytes(Contents(stream), c.expected, "write at " + std::to_string(c.position));
    }

    cStream empty;
    EXPECT_FALSE(empty.Seek(cStream::kSeekStart, 2));  // no gap can be opened
    EXPECT_FALSE(empty.Write(nullptr, 1));
    EXPECT_EQ(empty.GetSize(), 0u);
}

TEST(Stream, CopiesShareOnePosition)
{
    cStream first;
    // second is a copy, not a new stream: both writes go through one buffer and one position, so
    // the byte 2 lands after the byte 1.
    cStream second = first;
    ASSERT_TRUE(first.WriteByte(1));
    ASSERT_TRUE(second.WriteByte(2));
    EXPECT_EQ(first.GetSize(), 2u);
    EXPECT_EQ(first.GetRemaining(), 0u);
    ExpectBytes(Contents(second), {1, 2}, "shared bytes");
}

TEST(Stream, CacheCopiesTheNextBytesAndMovesTheSourceOn)
{
    Bytes block = kTen;
    cStream source(block.data(), static_cast<uint32_t>(block.size()));
    ASSERT_TRUE(source.Seek(cStream::kSeekStart, 2));
    // The cache takes the five bytes at positions 2 to 6 (12 to 16) and moves source on to 7,
    // leaving 3.
    cStream cache(source, 5);
    EXPECT_EQ(source.GetRemaining(), 3u);
    block[3] = 0xFF;  // the cache holds its own copy
    ExpectBytes(Contents(cache), {12, 13, 14, 15, 16}, "cache");

    // More than the source holds: nothing is read, the cache is empty and the source stays.
    cStream tooLong(source, 4);
    EXPECT_EQ(tooLong.GetSize(), 0u);
    EXPECT_EQ(source.GetRemaining(), 3u);
    // UINT32_MAX is refused like 4, and the source position is again left as it was.
    cStream hostile(source, UINT32_MAX);
    EXPECT_EQ(hostile.GetSize(), 0u);
    EXPECT_EQ(source.GetRemaining(), 3u);
}

TEST(Stream, BigEndianIntegersPutTheHighByteFirst)
{
    const struct {
        Bytes bytes;
        uint32_t value;
    } cases[] = {
        {{0x00, 0x00, 0x01, 0x02}, 258},
        {{0xFF, 0xFF, 0xFF, 0xFE}, static_cast<uint32_t>(-2)},
        {{0x80, 0x00, 0x00, 0x01}, 0x80000001u},
        {{0x12, 0x34, 0x56, 0x78}, 0x12345678u},
    };
    // The same four bytes are read as unsigned and as signed, then written from both types, which
    // must give identical bytes. Worked cases: 00 00 01 02 is 0x0102 = 258; FF FF FF FE is -2 as
    // int32_t.
    for (const auto& c : cases) {
        Bytes block = c.bytes;
        cStream in(block.data(), 4);
        uint32_t unsignedValue = 0;
        EXPECT_TRUE(ReadBE32(in, unsignedValue));
        EXPECT_EQ(unsignedValue, c.value);
        ASSERT_TRUE(in.Seek(cStream::kSeekStart, 0));
        int32_t signedValue = 0;
        EXPECT_TRUE(ReadBE32(in, signedValue));
        EXPECT_EQ(signedValue, static_cast<int32_t>(c.value));

        cStream fromUnsigned, fromSigned;
        EXPECT_TRUE(WriteBE32(fromUnsigned, c.value));
        EXPECT_TRUE(WriteBE32(fromSigned, static_cast<int32_t>(c.value)));
        ExpectBytes(Contents(fromUnsigned), c.bytes, "unsigned " + std::to_string(c.value));
        ExpectBytes(Contents(fromSigned), c.bytes, "signed " + std::to_string(c.value));
    }

    // The 16-bit helpers keep the same high-byte-first order.
    cStream shorts;
    EXPECT_TRUE(WriteBE16(shorts, 0xA1B2));
    ExpectBytes(Contents(shorts), {0xA1, 0xB2}, "16-bit");
    ASSERT_TRUE(shorts.Seek(cStream::kSeekStart, 0));
    uint16_t value16 = 0;
    EXPECT_TRUE(ReadBE16(shorts, value16));
    EXPECT_EQ(value16, 0xA1B2);
}

TEST(Stream, FailedIntegerReadKeepsTheBytesItGot)
{
    Bytes block = {0x11, 0x22};
    cStream in(block.data(), 2);
    uint32_t value = 0xAABBCCDDu;
    // The failed read puts the two bytes it got into the high end and keeps the low 16 bits:
    // 0xAABBCCDD becomes 0x1122CCDD.
    EXPECT_FALSE(ReadBE32(in, value));
    EXPECT_EQ(value, 0x1122CCDDu);

    ASSERT_TRUE(in.Seek(cStream::kSeekStart, 1));
    uint16_t value16 = 0xEEFF;
    // From position 1 only 0x22 remains; it becomes the high byte of 0xEEFF, giving 0x22FF.
    EXPECT_FALSE(ReadBE16(in, value16));
    EXPECT_EQ(value16, 0x22FF);

    // A full block takes the first bytes and refuses the rest.
    Bytes target(3, 0);
    cStream out(target.data(), 3);
    EXPECT_FALSE(WriteBE32(out, 0x01020304u));
    ExpectBytes(target, {1, 2, 3}, "partial write");
}

TEST(Stream, ShortStringsHoldAtMost255Bytes)
{
    const struct {
        std::string text;
        bool ok;
        size_t written;
    } cases[] = {
        {"", true, 1},
        {"abc", true, 4},
        {std::string(255, 'x'), true, 256},
        {std::string(256, 'x'), false, 0},
    };
    // A short string is one length byte and then its bytes, so the size is length + 1; 256 does
    // not fit in the length byte and nothing is written.
    for (const auto& c : cases) {
        cStream stream;
        EXPECT_EQ(WriteString8(stream, c.text.c_str()), c.ok) << c.text.size();
        EXPECT_EQ(stream.GetSize(), c.written) << c.text.size();
        if (c.ok) {
            ASSERT_TRUE(stream.Seek(cStream::kSeekStart, 0));
            // The buffer is filled with 'Z' first so the check shows ReadString8 writes the
            // terminating NUL itself.
            char buffer[256];
            std::memset(buffer, 'Z', sizeof buffer);
            EXPECT_TRUE(ReadString8(stream, buffer)) << c.text.size();
            EXPECT_EQ(std::string(buffer), c.text);
        }
    }
    cStream stream;
    EXPECT_FALSE(WriteString8(stream, nullptr));

    Bytes truncated = {3, 'a', 'b'};  // length 3, two bytes follow
    cStream in(truncated.data(), 3);
    char buffer[256];
    EXPECT_FALSE(ReadString8(in, buffer));
    // The read fails after taking the length byte: 3 - 1 = 2 remain, and the two text bytes are
    // not consumed.
    EXPECT_EQ(in.GetRemaining(), 2u);
}

TEST(Stream, LongStringsAreCutToTheirLengthModulo65536)
{
    const struct {
        size_t length;
        size_t stored;
    } cases[] = {{0, 0}, {1, 1}, {65535, 65535}, {65536, 0}, {65539, 3}};
    for (const auto& c : cases) {
        std::string text(c.length, '\0');
        // Bytes that differ from one index to the next make a shifted or misplaced copy show up.
        for (size_t i = 0; i < c.length; ++i) {
            text[i] = static_cast<char>(i * 31 + 7);
        }
        cStream stream;
        EXPECT_TRUE(WriteString16(stream, text)) << c.length;
        // The two-byte big-endian length keeps only length mod 65536, and only that many bytes
        // follow: 65539 stores 3, so the stream is 2 + 3 = 5 bytes.
        EXPECT_EQ(stream.GetSize(), 2 + c.stored) << c.length;
        ASSERT_TRUE(stream.Seek(cStream::kSeekStart, 0));
        // back starts as "old" to show that ReadString16 replaces its contents.
        std::string back = "old";
        EXPECT_TRUE(ReadString16(stream, back)) << c.length;
        EXPECT_EQ(back, text.substr(0, c.stored)) << c.length;
    }

    Bytes truncated = {0x00, 0x05, 'a', 'b'};  // length 5, two bytes follow
    cStream in(truncated.data(), 4);
    std::string back = "old";
    EXPECT_FALSE(ReadString16(in, back));
    // back ends as five NUL bytes: the announced length 5 is applied, but 'a' and 'b' are not
    // copied in.
    EXPECT_EQ(back, std::string(5, '\0'));
    Bytes noLength = {0x00};
    cStream cut(noLength.data(), 1);
    // With only one of the two length bytes present, the read fails and back is left empty.
    EXPECT_FALSE(ReadString16(cut, back));
    EXPECT_EQ(back, "");
}

TEST(Stream, CopyStreamMovesExactlyNBytes)
{
    Bytes block = kTen;
    cStream source(block.data(), 10);
    ASSERT_TRUE(source.Seek(cStream::kSeekStart, 6));
    cStream destination;
    // From position 6 the three bytes 16, 17 and 18 are copied, leaving one; the failed 2-byte
    // copy after this moves nothing.
    EXPECT_TRUE(CopyStream(destination, source, 3));
    EXPECT_EQ(source.GetRemaining(), 1u);
    EXPECT_FALSE(CopyStream(destination, source, 2));  // only one byte left
    EXPECT_EQ(source.GetRemaining(), 1u);
    // A zero count fails, unlike a zero-length Read.
    EXPECT_FALSE(CopyStream(destination, source, 0));
    EXPECT_FALSE(CopyStream(destination, source, UINT32_MAX));
    ExpectBytes(Contents(destination), {16, 17, 18}, "copied");

    Bytes small(2, 0);
    cStream full(small.data(), 2);
    ASSERT_TRUE(source.Seek(cStream::kSeekStart, 0));
    EXPECT_FALSE(CopyStream(full, source, 3));  // the destination refuses
}

}  // namespace

namespace {

// Writes bytes into a new file through a file stream.
void WriteFile(const std::string& path, const Bytes& bytes)
{
    // File bytes reach the disk only on Close, so Close is asserted too.
    cStream out(cStream::kCreate, path.c_str());
    ASSERT_TRUE(out.Write(bytes.data(), static_cast<uint32_t>(bytes.size())));
    ASSERT_TRUE(out.Close());
}

TEST(StreamFile, SeeksAnywhereButReadsOnlyWhatTheFileHolds)
{
    TempFolder folder;
    const std::string path = folder.Engine("five");
    WriteFile(path, {1, 2, 3, 4, 5});
    cStream in(cStream::kOpenRead, path.c_str());
    EXPECT_EQ(in.GetSize(), 5u);

    const struct {
        uint8_t origin;
        int64_t offset;
        bool ok;
        uint32_t remaining;  // after the call
    } cases[] = {
        {cStream::kSeekStart, 2, true, 3},
        {cStream::kSeekCurrent, 1, true, 2},
        {cStream::kSeekEnd, -5, true, 5},
        {cStream::kSeekEnd, 3, true, 0},  // past the end: nothing remains
        {cStream::kSeekCurrent, -4, true, 1},
        {7, 0, false, 1},  // no other origin for files
        {cStream::kSeekEnd, INT64_MAX, false, 1},
    };
    // Unlike memory streams, a file seek may go past the end, and remaining then reads 0. Worked
    // sequence on five bytes: start + 2 leaves 3, current + 1 leaves 2, end - 5 leaves 5, end + 3
    // leaves 0, and current - 4 from 8 goes to 4, leaving 1.
    for (const auto& c : cases) {
        std::string what = "origin " + std::to_string(c.origin) + " offset " + std::to_string(c.offset);
        EXPECT_EQ(in.Seek(c.origin, c.offset), c.ok) << what;
        EXPECT_EQ(in.GetRemaining(), c.remaining) << what;
    }

    // A short read fails with the bytes it got and the position past them.
    ASSERT_TRUE(in.Seek(cStream::kSeekStart, 3));
    uint8_t buffer[4] = {};
    EXPECT_FALSE(in.Read(buffer, 4));
    ExpectBytes(Bytes(buffer, buffer + 2), {4, 5}, "short read");
    EXPECT_EQ(in.GetRemaining(), 0u);
    char byte = 0;
    EXPECT_FALSE(in.ReadByte(byte));
    ASSERT_TRUE(in.Seek(cStream::kSeekEnd, 4));
    EXPECT_FALSE(in.ReadByte(byte));
    EXPECT_FALSE(in.WriteByte(9));  // read access only
}

TEST(StreamFile, FileThatDidNotOpenFailsEverything)
{
    TempFolder folder;
    const std::string existing = folder.Engine("there");
    WriteFile(existing, {1, 2, 3});
    const struct {
        int mode;
        std::string path;
    } cases[] = {
        {cStream::kOpenRead, folder.Engine("missing")},
        {cStream::kOpenWrite, folder.Engine("missing")},
        {3, existing},  // unknown mode opens nothing
        {-1, existing},
    };
    // Whatever the mode, a stream whose open failed reports size and remaining 0 and fails every
    // operation; the existing file opened in an unknown mode must stay unchanged, as checked after
    // the loop.
    for (const auto& c : cases) {
        std::string what = "mode " + std::to_string(c.mode) + " " + c.path;
        cStream stream(c.mode, c.path.c_str());
        char byte = 0;
        uint8_t buffer[1] = {};
        EXPECT_EQ(stream.GetSize(), 0u) << what;
        EXPECT_EQ(stream.GetRemaining(), 0u) << what;
        EXPECT_FALSE(stream.Read(buffer, 1)) << what;
        EXPECT_FALSE(stream.ReadByte(byte)) << what;
        EXPECT_FALSE(stream.Write(buffer, 1)) << what;
        EXPECT_FALSE(stream.WriteByte(1)) << what;
        EXPECT_FALSE(stream.Seek(cStream::kSeekStart, 0)) << what;
    }
    EXPECT_EQ(folder.ReadUtf8("there"), std::string("\1\2\3"));
}

TEST(StreamFile, WritesReachTheFileAtCloseThroughAnyCopy)
{
    TempFolder folder;
    const std::string path = folder.Engine("out");
    cStream first(cStream::kCreate, path.c_str());
    // Writes through first and second go into one pending body of 4 + 3 = 7 bytes: the integer,
    // then length byte 2 and "xy".
    cStream second = first;
    ASSERT_TRUE(WriteBE32(first, 0x41424344u));
    ASSERT_TRUE(WriteString8(second, "xy"));
    EXPECT_EQ(first.GetSize(), 7u);
    // Before Close nothing exists at the target path.
    EXPECT_FALSE(std::filesystem::exists(folder.Utf8("out")));
    EXPECT_TRUE(second.Close());
    // 0x41424344 is written high byte first, so the file begins "ABCD".
    EXPECT_EQ(folder.ReadUtf8("out"), "ABCD\2xy");
    // Closed for every copy.
    EXPECT_FALSE(first.WriteByte(1));
    EXPECT_FALSE(first.Seek(cStream::kSeekStart, 0));
    EXPECT_EQ(first.GetSize(), 0u);
    EXPECT_FALSE(first.Close());

    {
        // kOpenWrite changes an existing file in place: only the byte at offset 1 changes.
        cStream patch(cStream::kOpenWrite, path.c_str());
        ASSERT_TRUE(patch.Seek(cStream::kSeekStart, 1));
        ASSERT_TRUE(patch.WriteByte('b'));
        EXPECT_TRUE(patch.Close());
    }
    EXPECT_EQ(folder.ReadUtf8("out"), "AbCD\2xy");

    // kCreate on an existing path replaces the whole file, leaving only 'z'.
    cStream truncate(cStream::kCreate, path.c_str());
    ASSERT_TRUE(truncate.WriteByte('z'));
    EXPECT_TRUE(truncate.Close());
    EXPECT_EQ(folder.ReadUtf8("out"), "z");
}

TEST(StreamFile, LastCopyGoingWithoutCloseLeavesTheOldFile)
{
    TempFolder folder;
    const std::string path = folder.Engine("slot");
    WriteFile(path, {1, 2, 3});
    {
        cStream out(cStream::kCreate, path.c_str());
        cStream copy = out;
        ASSERT_TRUE(out.Write("half", 4));
    }
    // Destroying every copy of a kCreate stream without Close keeps the old file's bytes and
    // leaves no temporary file beside it.
    EXPECT_EQ(folder.ReadUtf8("slot"), std::string("\1\2\3"));
    EXPECT_EQ(CountEntries(folder.Utf8()), 1) << "a temporary file was left behind";
}

TEST(StreamFile, CloseReportsAFileThatDoesNotStand)
{
    TempFolder folder;
    {
        // The folder is missing: the file never opened, and Close says so.
        cStream out(cStream::kCreate, folder.Engine("missing\\slot").c_str());
        EXPECT_FALSE(out.Write("x", 1));
        EXPECT_FALSE(out.Close());
    }
    {
        cStream out(cStream::kCreate, folder.Engine("slot").c_str());
        ASSERT_TRUE(out.Write("data", 4));
        // A folder is created at the target path after the write, so the file cannot be put there
        // and Close must fail.
        std::filesystem::create_directories(folder.Utf8("slot/in the way"));
        EXPECT_FALSE(out.Close());
    }
    {
        // With FileSizeLimit(2) in scope the 4-byte write fails, and so does Close.
        FileSizeLimit limit(2);
        cStream out(cStream::kCreate, folder.Engine("big").c_str());
        EXPECT_FALSE(out.Write("0123", 4));
        EXPECT_FALSE(out.Close());
    }
    EXPECT_FALSE(std::filesystem::exists(folder.Utf8("big")));
    // The one entry left is the "slot" folder made above; neither "big" nor any temporary file
    // remains.
    EXPECT_EQ(CountEntries(folder.Utf8()), 1) << "a temporary file was left behind";
}

TEST(Stream, MemoryKindsHaveNothingToCommitAndStayUsable)
{
    uint8_t block[2] = {};
    cStream kinds[] = {cStream(), cStream(block, 2)};
    for (cStream& stream : kinds) {
        // Close on a memory kind succeeds without ending the stream: a byte can still be written,
        // moving the position (size minus remaining) to 1.
        EXPECT_TRUE(stream.Close());
        EXPECT_TRUE(stream.WriteByte(7));
        EXPECT_EQ(stream.GetSize() - stream.GetRemaining(), 1u);
    }
}

}  // namespace
