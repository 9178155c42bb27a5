/*
 * Checks that, with XDG_DATA_HOME unset and HOME unset, empty or relative, the home folder, the
 * user data folder and the first application folder all come from the account's entry in the
 * password database.
 */
#include "platform/files/program_location.h"

#include "environment_variable.h"
#include "platform/files/key_store.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include <string>

namespace {

std::string AccountHome()
{
    // Gives the current user's home from the password database, or "" when there is no entry or no
    // folder, which stops the test at its assert.
    const passwd* account = getpwuid(getuid());
    return account && account->pw_dir ? account->pw_dir : "";
}

// Without a usable HOME the user's own folders are still found, in the account's home folder, as
// the desktop's libraries find them.
TEST(ProgramLocation, UserFoldersFallBackToTheAccountsHomeFolder)
{
    const std::string account = AccountHome();
    ASSERT_FALSE(account.empty());
    const EnvironmentVariable dataHome("XDG_DATA_HOME", nullptr);
    const EnvironmentVariable home("HOME");
    for (const char* unusable : {static_cast<const char*>(nullptr), "", "relative/home"}) {
        home.Set(unusable);
        const std::string shown = unusable ? unusable : "(unset)";
        EXPECT_EQ(platform::GetHomeFolder(), account) << shown;
        EXPECT_EQ(platform::GetUserDataHome(), account + "/.local/share") << shown;
        const std::vector<std::string> applications = platform::GetApplicationFolders();
        ASSERT_FALSE(applications.empty()) << shown;
        EXPECT_EQ(applications.front(), account + "/.local/share/applications") << shown;
    }
}

}  // namespace
