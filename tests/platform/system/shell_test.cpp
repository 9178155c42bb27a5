#include "platform/system/shell.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

std::vector<std::string> opened;

bool Record(const std::string& url)
{
    opened.push_back(url);
    return true;
}

class Shell : public ::testing::Test {
protected:
    void SetUp() override
    {
        opened.clear();
        platform::SetOpenDocumentHook(&Record);
    }
    void TearDown() override { platform::SetOpenDocumentHook(nullptr); }
};

TEST_F(Shell, RelativePathsOpenFromTheCurrentFolder)
{
    ASSERT_TRUE(platform::OpenDocument("version.txt"));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "file://" + (std::filesystem::current_path() / "version.txt").string());
}

TEST_F(Shell, AbsolutePathsAndAddressesOpenAsGiven)
{
    ASSERT_TRUE(platform::OpenDocument("\\tmp\\Help\\index.htm"));
    ASSERT_TRUE(platform::OpenDocument("https://example.com/page"));
    EXPECT_FALSE(platform::OpenDocument(""));
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], "file:///tmp/Help/index.htm");
    EXPECT_EQ(opened[1], "https://example.com/page");
}

}  // namespace
