#include "platform/files/folder_lock.h"

#include "bounded_child.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace {

using platform::FolderLock;
using Outcome = platform::FolderLock::Outcome;

TEST(FolderLock, OneHolderAtATimeInAnyProcess)
{
    TempFolder folder;
    FolderLock first;
    FolderLock second;
    ASSERT_EQ(first.Take(folder.Engine()), Outcome::Taken);
    EXPECT_EQ(second.Take(folder.Engine()), Outcome::HeldElsewhere);
    EXPECT_EQ(RunBounded(10, [&] { return FolderLock().Take(folder.Engine()) == Outcome::HeldElsewhere; }),
              ChildEnd::True);
    first.Release();
    EXPECT_EQ(second.Take(folder.Engine()), Outcome::Taken);
    // The lock writes nothing into the folder.
    EXPECT_EQ(CountEntries(folder.Utf8()), 0);
}

// A holder killed while it has the lock leaves none behind.
TEST(FolderLock, GoesWithTheProcessThatHadIt)
{
    TempFolder folder;
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t holder = fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        FolderLock lock;
        char taken = lock.Take(folder.Engine()) == Outcome::Taken ? 'y' : 'n';
        if (write(ready[1], &taken, 1) == 1) {
            pause();
        }
        _exit(0);
    }
    close(ready[1]);
    char taken = 0;
    EXPECT_EQ(read(ready[0], &taken, 1), 1);
    close(ready[0]);
    EXPECT_EQ(taken, 'y');
    FolderLock lock;
    EXPECT_EQ(lock.Take(folder.Engine()), Outcome::HeldElsewhere);
    kill(holder, SIGKILL);
    waitpid(holder, nullptr, 0);
    EXPECT_EQ(lock.Take(folder.Engine()), Outcome::Taken);
}

// Only a folder takes the lock; a pipe is not waited on. Each take runs in a child process that
// is stopped when it has not answered in ten seconds.
TEST(FolderLock, NothingButAFolderIsLocked)
{
    TempFolder folder;
    folder.WriteUtf8("file", "x");
    ASSERT_EQ(mkfifo(folder.Utf8("pipe").c_str(), 0600), 0);
    for (const char* name : {"file", "pipe", "missing"}) {
        EXPECT_EQ(RunBounded(10, [&] { return FolderLock().Take(folder.Engine(name)) == Outcome::Unavailable; }),
                  ChildEnd::True)
            << name;
    }
    EXPECT_EQ(FolderLock().Take(""), Outcome::Unavailable);
}

}  // namespace
