/*
 * Checks a version block laid out as a 16-byte signature, then a 12-byte little-endian header
 * (total size, language, code page, string count, reserved), then name and value pairs each led by
 * two 16-bit lengths that count their NUL, then zero padding up to the total size. A hand-laid
 * block pins the bytes that BuildVersionBlock and the constexpr MakeVersionBlock must write.
 * ParseVersionBlock, QueryVersionValue and FindVersionBlock then get built blocks and blocks with
 * one byte changed. The VersionFile fixture gives each file test a fresh temporary file, through
 * which ReadVersionBlock's scan and StampVersionFile's in-place rewrite are checked.
 */
#include "platform/files/version_block.h"

#include "bounded_child.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using platform::VersionField;

// The order here is the order ParseVersionBlock must give back. The empty CompanyName value makes
// its query answer a lone NUL.
constexpr VersionField kFields[] = {
    {"FileVersion", "1.0.0.7"},
    {"ProductVersion", "1.0"},
    {"ProductName", "Vesk! Vosk!"},
    {"CompanyName", ""},
};

// Laid out by hand, field by field, to pin the format independently of the builder.
std::vector<uint8_t> HandBlock()
{
    std::vector<uint8_t> b;
    auto signature = platform::VersionSignature();
    b.insert(b.end(), signature.begin(), signature.end());
    // The size 64 counts the 16 signature bytes too, so the header ends and the strings start at
    // offset 28. The damage offsets in DamagedBlocksAreRefused rely on this.
    const uint8_t header[] = {
        64, 0, 0, 0,  // block size
        0x11, 0x04,   // language 0x0411
        0xA4, 0x03,   // code page 0x03A4
        2, 0,         // two strings
        0, 0,         // reserved
    };
    b.insert(b.end(), std::begin(header), std::end(header));
    // "A" takes 2 bytes with its NUL and "xyz" 4. The first pair fills offsets 28 to 37 and the
    // second 38 to 45, which leaves 46 to 63 as padding.
    const uint8_t strings[] = {
        2, 0, 4, 0, 'A', 0, 'x', 'y', 'z', 0,  // "A" = "xyz"
        3, 0, 1, 0, 'B', 'c', 0, 0,            // "Bc" = ""
    };
    b.insert(b.end(), std::begin(strings), std::end(strings));
    b.resize(64, 0);  // zero padding
    return b;
}

std::vector<uint8_t> Built(const VersionField* fields, size_t count, size_t size = 256)
{
    // Filled with 0xCC first, so any byte the builder leaves unwritten, such as padding it does
    // not zero, shows up in the byte comparisons.
    std::vector<uint8_t> block(size, 0xCC);
    EXPECT_TRUE(platform::BuildVersionBlock(fields, count, platform::kVersionLanguage, platform::kVersionCodePage,
                                            block));
    return block;
}

std::string Query(const std::vector<uint8_t>& block, const std::string& key)
{
    const uint8_t* value = nullptr;
    uint32_t length = 0;
    if (!platform::QueryVersionValue(block.data(), block.size(), key, value, length)) {
        return "<none>";
    }
    return std::string(reinterpret_cast<const char*>(value), length);
}

TEST(VersionBlock, BuilderWritesTheFixedLayout)
{
    const VersionField fields[] = {{"A", "xyz"}, {"Bc", ""}};
    std::vector<uint8_t> expected = HandBlock();
    std::vector<uint8_t> built = Built(fields, 2, 64);
    ASSERT_EQ(built.size(), expected.size());
    for (size_t i = 0; i < built.size(); ++i) {
        EXPECT_EQ(built[i], expected[i]) << "byte " << i;
    }

    // The block laid out while compiling is the same as one built at run time.
    constexpr auto compiled = platform::MakeVersionBlock(kFields);
    // Sized to kVersionBlockSize so both blocks have the same length; the first differing byte
    // stops the test and names its offset.
    std::vector<uint8_t> runtime = Built(kFields, std::size(kFields), platform::kVersionBlockSize);
    for (size_t i = 0; i < compiled.size(); ++i) {
        ASSERT_EQ(compiled[i], runtime[i]) << "byte " << i;
    }
}

TEST(VersionBlock, ParseAndQueryGiveBackTheTexts)
{
    std::vector<uint8_t> block = Built(kFields, std::size(kFields));
    platform::VersionInfo info;
    ASSERT_TRUE(platform::ParseVersionBlock(block.data(), block.size(), info));
    // These are the kVersionLanguage and kVersionCodePage values that Built passes to the builder.
    EXPECT_EQ(info.language, 0x0411);
    EXPECT_EQ(info.codePage, 0x03A4);
    ASSERT_EQ(info.strings.size(), std::size(kFields));
    for (size_t i = 0; i < info.strings.size(); ++i) {
        EXPECT_EQ(info.strings[i].first, kFields[i].name) << "string " << i;
        EXPECT_EQ(info.strings[i].second, kFields[i].value) << "string " << i;
    }

    struct Case {
        const char* key;
        std::string value;  // with its NUL; "<none>" when the query fails
    };
    // Names, the translation key and the hex translation in the path match regardless of case. The
    // translation answers the four header bytes, language then code page, little-endian. A path
    // must use backslashes, name a present string under the block's own translation, and end at a
    // value rather than a folder.
    const Case cases[] = {
        {"\\VarFileInfo\\Translation", std::string("\x11\x04\xA4\x03", 4)},
        {"\\varfileinfo\\TRANSLATION", std::string("\x11\x04\xA4\x03", 4)},
        {"\\StringFileInfo\\041103a4\\FileVersion", std::string("1.0.0.7\0", 8)},
        {"\\StringFileInfo\\041103A4\\productname", std::string("Vesk! Vosk!\0", 12)},
        {"\\StringFileInfo\\041103a4\\CompanyName", std::string("\0", 1)},
        {"\\StringFileInfo\\040904b0\\FileVersion", "<none>"},
        {"\\StringFileInfo\\041103a4\\FileDescription", "<none>"},
        {"\\StringFileInfo\\041103a4\\", "<none>"},
        {"\\StringFileInfo\\041103a4", "<none>"},
        {"\\StringFileInfo\\041103a4/FileVersion", "<none>"},
        {"\\VarFileInfo", "<none>"},
        {"", "<none>"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Query(block, c.key), c.value) << c.key;
    }
}

TEST(VersionBlock, DamagedBlocksAreRefused)
{
    struct Case {
        const char* what;
        size_t offset;
        uint8_t byte;
    };
    // Offsets 16 and 17 are the block size: 20 falls below the 28-byte header, and 0x01 at 17
    // makes it 320. 24 is the count, 26 the reserved field, 28 to 31 the first pair's lengths, 33
    // the name's NUL, 35 a value byte and 37 the value's NUL. A name length of 3 at 28 puts its
    // expected NUL at 34, which holds 'x'.
    const Case cases[] = {
        {"signature", 3, 'x'},
        {"block size past the data", 17, 0x01},
        {"block size below the header", 16, 20},
        {"reserved field", 26, 1},
        {"more strings than present", 24, 3},
        {"name length past the block", 29, 0x10},
        {"value length past the block", 31, 0x10},
        {"name without its terminator", 33, 'q'},
        {"name terminator moved into the value", 28, 3},
        {"value with a NUL inside", 35, 0},
        {"value without its terminator", 37, 'w'},
        {"padding not zero", 63, 1},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> block = HandBlock();
        block[c.offset] = c.byte;
        platform::VersionInfo info;
        EXPECT_FALSE(platform::ParseVersionBlock(block.data(), block.size(), info)) << c.what;
        size_t offset = 0;
        EXPECT_FALSE(platform::FindVersionBlock(block.data(), block.size(), offset)) << c.what;
        // The query must also refuse a damaged block rather than answer from its header.
        EXPECT_EQ(Query(block, "\\VarFileInfo\\Translation"), "<none>") << c.what;
    }

    // A block cut short by the end of the data.
    std::vector<uint8_t> block = HandBlock();
    platform::VersionInfo info;
    // One byte short leaves the stated size of 64 past the data; 10 bytes do not hold even the
    // 16-byte signature.
    EXPECT_FALSE(platform::ParseVersionBlock(block.data(), block.size() - 1, info));
    EXPECT_FALSE(platform::ParseVersionBlock(block.data(), 10, info));
}

TEST(VersionBlock, BuilderRefusesTextsThatDoNotFit)
{
    // 300 bytes cannot fit a 256-byte block. A value with a NUL inside is one the parser refuses,
    // so the builder must refuse it too.
    const std::string longText(300, 'v');
    const VersionField tooLong[] = {{"FileVersion", longText}};
    const VersionField withNul[] = {{"FileVersion", std::string_view("1\0" "2", 3)}};
    std::vector<uint8_t> block(256, 0xCC);
    EXPECT_FALSE(platform::BuildVersionBlock(tooLong, 1, 0x0411, 0x03A4, block));
    EXPECT_FALSE(platform::BuildVersionBlock(withNul, 1, 0x0411, 0x03A4, block));
    // Neither failed build may leave the buffer half written.
    EXPECT_EQ(block, std::vector<uint8_t>(256, 0xCC));

    // Exactly full: header, 4 length bytes, "N" and its NUL, the value and its NUL.
    const std::string fits(256 - 28 - 4 - 2 - 1, 'f');
    const VersionField full[] = {{"N", fits}};
    EXPECT_TRUE(platform::BuildVersionBlock(full, 1, 0x0411, 0x03A4, block));
    EXPECT_EQ(Query(block, "\\StringFileInfo\\041103a4\\N"), fits + '\0');
}

TEST(VersionBlock, FindSkipsFalseHitsAndTakesTheFirstValidBlock)
{
    auto signature = platform::VersionSignature();
    // The 0xFF bytes after the bare signature make an impossible block size, so the search must go
    // on past this false hit.
    std::vector<uint8_t> data(100, 0x90);
    data.insert(data.end(), signature.begin(), signature.end());  // a bare signature
    data.insert(data.end(), 40, 0xFF);
    const size_t first = data.size();
    std::vector<uint8_t> block = Built(kFields, std::size(kFields));
    data.insert(data.end(), block.begin(), block.end());
    const VersionField other[] = {{"FileVersion", "9"}};
    // A second valid block follows the first, and the search must still return the earlier one.
    std::vector<uint8_t> second = Built(other, 1, 64);
    data.insert(data.end(), second.begin(), second.end());

    size_t offset = 0;
    ASSERT_TRUE(platform::FindVersionBlock(data.data(), data.size(), offset));
    EXPECT_EQ(offset, first);
}

// mkstemp creates an empty file with a unique name. The descriptor is closed at once so only the
// path is kept, and TearDown removes it.
class VersionFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        char name[] = "/tmp/vv_version_XXXXXX";
        int fd = mkstemp(name);
        ASSERT_GE(fd, 0);
        close(fd);
        path = name;
    }
    void TearDown() override { std::remove(path.c_str()); }

    void Write(const std::vector<uint8_t>& bytes)
    {
        // The ofstream opens with truncation, so each Write replaces the whole file.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    std::vector<uint8_t> Contents()
    {
        std::ifstream in(path, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
    }

    std::string path;
};

TEST_F(VersionFile, ScanFindsABlockLyingAcrossTheReadWindow)
{
    // The scan reads 1 MiB at a time; this block starts 10 bytes before that edge.
    std::vector<uint8_t> data((1u << 20) - 10, 0x55);
    const size_t at = data.size();
    std::vector<uint8_t> block = Built(kFields, std::size(kFields));
    data.insert(data.end(), block.begin(), block.end());
    data.insert(data.end(), 5000, 0x66);
    Write(data);

    std::vector<uint8_t> read;
    uint64_t offset = 0;
    ASSERT_TRUE(platform::ReadVersionBlock(path, read, &offset));
    EXPECT_EQ(offset, at);
    // The block comes back byte for byte at its header's total size, not with the 0x66 bytes that
    // follow it.
    EXPECT_EQ(read, block);

    // 3000 bytes with no signature, and a path that does not exist, both give false.
    Write(std::vector<uint8_t>(3000, 0x55));
    EXPECT_FALSE(platform::ReadVersionBlock(path, read));
    EXPECT_FALSE(platform::ReadVersionBlock(path + ".missing", read));
}

// A pipe, a device and a folder where a program should be are refused at once: the open of a pipe
// without a writer would block and a device read would never end. Each read runs in a child
// process that is stopped when it has not answered in ten seconds.
TEST_F(VersionFile, OnlyRegularFilesAreRead)
{
    const std::string pipe = path + ".pipe";
    const std::string device = path + ".device";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    ASSERT_EQ(symlink("/dev/zero", device.c_str()), 0);
    for (const std::string& where : {pipe, device, std::string("/tmp")}) {
        std::vector<uint8_t> read;
        std::string error;
        // The || runs the stamp only after the read has failed. The child must return false for
        // each of the three paths, not time out or crash.
        EXPECT_EQ(RunBounded(10, [&] {
                      return platform::ReadVersionBlock(where, read) || platform::StampVersionFile(where, {}, error);
                  }),
                  ChildEnd::False)
            << where;
    }
    std::remove(pipe.c_str());
    std::remove(device.c_str());
}

TEST_F(VersionFile, StampRewritesTheBlockInPlace)
{
    std::vector<uint8_t> data(777, 0x11);
    std::vector<uint8_t> block = Built(kFields, std::size(kFields));
    data.insert(data.end(), block.begin(), block.end());
    data.insert(data.end(), 333, 0x22);
    Write(data);

    std::string error;
    // The lowercase name still changes the existing FileVersion. FileDescription, absent before,
    // is added, and the block keeps its size.
    ASSERT_TRUE(platform::StampVersionFile(
        path, {{"fileversion", "2.0.0.1"}, {"FileDescription", "patched"}}, error))
        << error;
    std::vector<uint8_t> after = Contents();
    ASSERT_EQ(after.size(), data.size());
    for (size_t i = 0; i < data.size(); ++i) {
        // Only the 256 bytes from offset 777 may change.
        if (i < 777 || i >= 777 + block.size()) {
            ASSERT_EQ(after[i], data[i]) << "byte " << i << " outside the block changed";
        }
    }
    std::vector<uint8_t> read;
    ASSERT_TRUE(platform::ReadVersionBlock(path, read));
    ASSERT_EQ(read.size(), block.size());
    EXPECT_EQ(Query(read, "\\StringFileInfo\\041103a4\\FileVersion"), std::string("2.0.0.1\0", 8));
    EXPECT_EQ(Query(read, "\\StringFileInfo\\041103a4\\ProductName"), std::string("Vesk! Vosk!\0", 12));
    EXPECT_EQ(Query(read, "\\StringFileInfo\\041103a4\\FileDescription"), std::string("patched\0", 8));

    // Texts too long for the block leave the file untouched.
    std::vector<uint8_t> before = Contents();
    // 400 bytes cannot fit the 256-byte block, so the call must fail with a message and write
    // nothing.
    EXPECT_FALSE(platform::StampVersionFile(path, {{"ProductName", std::string(400, 'p')}}, error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(Contents(), before);

    // 100 zero bytes hold no block, so there is nothing to stamp.
    Write(std::vector<uint8_t>(100, 0));
    EXPECT_FALSE(platform::StampVersionFile(path, {{"FileVersion", "3"}}, error));
}

}  // namespace
