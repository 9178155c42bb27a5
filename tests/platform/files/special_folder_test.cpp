#include "platform/files/special_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(SpecialFolder, ProgramsFolderIsOptUnlessATestStandsInForIt)
{
    unsetenv(platform::kProgramFilesTestVariable);
    EXPECT_EQ(platform::GetProgramFilesFolder(), "\\opt");
    setenv(platform::kProgramFilesTestVariable, "/tmp/programs", 1);
    EXPECT_EQ(platform::GetProgramFilesFolder(), "\\tmp\\programs");
    // Only an absolute folder stands in.
    setenv(platform::kProgramFilesTestVariable, "programs", 1);
    EXPECT_EQ(platform::GetProgramFilesFolder(), "\\opt");
    unsetenv(platform::kProgramFilesTestVariable);
}

}  // namespace
