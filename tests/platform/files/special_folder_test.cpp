/*
 * Checks that GetProgramFilesFolder gives \opt in engine form unless kProgramFilesTestVariable
 * holds an absolute folder, which is then given with backslashes.
 */
#include "platform/files/special_folder.h"

#include "environment_variable.h"

#include <gtest/gtest.h>

namespace {

TEST(SpecialFolder, ProgramsFolderIsOptUnlessATestStandsInForIt)
{
    const EnvironmentVariable programs(platform::kProgramFilesTestVariable, nullptr);
    EXPECT_EQ(platform::GetProgramFilesFolder(), "\\opt");
    programs.Set("/tmp/programs");
    EXPECT_EQ(platform::GetProgramFilesFolder(), "\\tmp\\programs");
    // Only an absolute folder stands in.
    programs.Set("programs");
    EXPECT_EQ(platform::GetProgramFilesFolder(), "\\opt");
}

}  // namespace
