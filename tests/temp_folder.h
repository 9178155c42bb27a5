#pragma once
#include "platform/files/file_system.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

// A fresh folder under the test's working folder, removed with everything in it at the end.
// Utf8 paths are for checking the disk directly; Engine paths are what the engine passes.
class TempFolder {
public:
    // Under the current folder, or under base when given.
    explicit TempFolder(const std::string& base = {})
    {
        std::string name = (base.empty() ? "" : base + "/") + "vvtest-XXXXXX";
        if (!mkdtemp(name.data())) {
            ADD_FAILURE() << "cannot make a temporary folder";
            return;
        }
        utf8 = std::filesystem::absolute(name).string();
        if (!platform::ToEnginePath(utf8, engine)) {
            ADD_FAILURE() << "temporary folder has no engine path: " << utf8;
        }
    }
    ~TempFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(utf8, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string Utf8(std::string_view relative = {}) const
    {
        return relative.empty() ? utf8 : utf8 + "/" + std::string(relative);
    }
    // relative uses '\' and holds engine bytes.
    std::string Engine(std::string_view relative = {}) const
    {
        return relative.empty() ? engine : engine + "\\" + std::string(relative);
    }

    void WriteUtf8(std::string_view relative, std::string_view bytes) const
    {
        std::ofstream(Utf8(relative), std::ios::binary) << bytes;
    }
    std::string ReadUtf8(std::string_view relative) const
    {
        std::ifstream in(Utf8(relative), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    std::string utf8;
    std::string engine;
};

// Lowers the file size limit of the process while it lives: writes past it fail with EFBIG
// instead of raising SIGXFSZ. Stands in for a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &previous);
        rlimit lowered = previous;
        lowered.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, previousHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit previous{};
    void (*previousHandler)(int) = nullptr;
};

// The number of entries in a folder ("." and ".." not counted).
inline int CountEntries(const std::string& utf8Folder)
{
    int entries = 0;
    for ([[maybe_unused]] auto& entry : std::filesystem::directory_iterator(utf8Folder)) {
        ++entries;
    }
    return entries;
}

// The names of the entries in a folder, in byte order.
inline std::vector<std::string> SortedNames(const std::string& utf8Folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(utf8Folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Runs work in a child process that kills itself, as a kill from outside would, just before its
// step-th change of names in a folder (a temporary made, a rename, a second name, a removal).
// Whether the child ran to its end; a child that did must have had true from work.
template <class Work>
bool RunKilledAtStep(int step, Work work)
{
    static int stopAt = 0;
    static int taken = 0;
    pid_t child = fork();
    if (child == 0) {
        stopAt = step;
        taken = 0;
        platform::SetFileStepHookForTest([] {
            if (++taken == stopAt) {
                raise(SIGKILL);
            }
        });
        _exit(work() ? 0 : 1);
    }
    int status = 0;
    EXPECT_EQ(waitpid(child, &status, 0), child);
    if (WIFSIGNALED(status)) {
        EXPECT_EQ(WTERMSIG(status), SIGKILL);
        return false;
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    return true;
}
