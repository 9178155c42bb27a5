/*
 * Tests cAPI_Version, which loads a program's version block and then looks up its texts by name.
 * The running test program carries the texts it was built with. A fixture copies this program's
 * own image into a temporary folder, so one test can restamp the copy through
 * platform::StampVersionFile and another can damage it. GetString changes its output only when it
 * finds the name. A failed Load discards what an earlier Load had read.
 */
#include "foundation/api_version.h"

#include "platform/files/version_block.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The texts this test program was built with (see tests/CMakeLists.txt).
struct Expected {
    const char* name;
    const char* value;
};
// CompanyName checks that a backslash and quotes survive into the stored text.
const Expected kOwnTexts[] = {
    {"FileVersion", "1.2.3.4"},
    {"ProductVersion", "1.2"},
    {"ProductName", "ヴェスク試験"},
    {"CompanyName", "Test \\ \"Quoted\""},
    {"FileDescription", "foundation tests"},
};

TEST(Version, RunningProgramReadsItsOwnBlock)
{
    cAPI_Version version;
    // A null path loads the running program's own block.
    ASSERT_TRUE(version.Load(nullptr));
    for (const Expected& e : kOwnTexts) {
        std::string value = "<unset>";
        EXPECT_TRUE(version.GetString(value, e.name)) << e.name;
        EXPECT_EQ(value, e.value) << e.name;
    }
    std::string value = "kept";
    EXPECT_FALSE(version.GetString(value, "Comments"));
    // Neither an absent name nor a null one touches the output string.
    EXPECT_FALSE(version.GetString(value, nullptr));
    EXPECT_EQ(value, "kept");
}

class VersionCopy : public ::testing::Test {
protected:
    // /proc/self/exe is this program's image, so the copy carries the same version block.
    void SetUp() override { std::filesystem::copy_file("/proc/self/exe", folder.Utf8("program")); }

    TempFolder folder;
    std::string path = folder.Engine("program");
};

TEST_F(VersionCopy, StampedCopyReadsTheNewVersion)
{
    std::string error;
    ASSERT_TRUE(platform::StampVersionFile(folder.Utf8("program"), {{"FileVersion", "1.2.3.5"}}, error)) << error;
    cAPI_Version version;
    ASSERT_TRUE(version.Load(path.c_str()));
    std::string value;
    ASSERT_TRUE(version.GetString(value, "FileVersion"));
    EXPECT_EQ(value, "1.2.3.5");
    ASSERT_TRUE(version.GetString(value, "ProductName"));
    EXPECT_EQ(value, "ヴェスク試験");
}

TEST_F(VersionCopy, NothingIsReadBeforeALoadOrAfterAFailedOne)
{
    std::vector<uint8_t> block;
    uint64_t offset = 0;
    // offset receives the block's position in the file, which is used below to find the first
    // text's header.
    ASSERT_TRUE(platform::ReadVersionBlock(folder.Utf8("program"), block, &offset));
    {
        // The first text's name length pointing past the block.
        std::fstream file(folder.Utf8("program"), std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(static_cast<std::streamoff>(offset + platform::kVersionHeaderSize));
        file.write("\xFF\xFF", 2);
    }
    // A one-byte file with no version block at all.
    std::ofstream(folder.Utf8("empty.exe")).put('x');
    std::string empty = folder.Engine("empty.exe");

    cAPI_Version version;
    std::string value = "kept";
    EXPECT_FALSE(version.GetString(value, "FileVersion"));
    // Each bad path follows a successful Load, which shows that a failed Load also drops the
    // earlier block.
    for (const std::string& bad : {path, empty, path + ".missing"}) {
        ASSERT_TRUE(version.Load(nullptr));
        EXPECT_FALSE(version.Load(bad.c_str())) << bad;
        EXPECT_FALSE(version.GetString(value, "FileVersion")) << bad;
    }
    EXPECT_EQ(value, "kept");
}

}  // namespace
