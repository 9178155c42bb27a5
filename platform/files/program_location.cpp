/*
 * Finds the running program's path and the user's home and data folders on a POSIX system.
 * SetProgramArgument turns argv[0] into an absolute path once, under a mutex, and GetProgramPath
 * prefers that record over /proc/self/exe. A relative argv[0] is joined to the current folder at
 * the time it is recorded, so the call has to come before the process changes folder. The home and
 * data lookups read the environment first and fall back to the password database.
 */
#include "platform/files/program_location.h"

#include "platform/files/file_system.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace platform {

namespace {

std::mutex recordedMutex;
std::string recordedPath;  // absolute, from argv[0]; "" when it has to come from /proc

// The current folder as the user named it: $PWD when it is absolute and still the current
// folder (it keeps the links the user went through), else the physical one.
std::string CurrentFolder()
{
    const char* pwd = std::getenv("PWD");
    struct stat named;
    struct stat here;
    // Comparing device and inode rejects a $PWD left stale by a later folder change.
    if (pwd && pwd[0] == '/' && stat(pwd, &named) == 0 && stat(".", &here) == 0 &&
        named.st_dev == here.st_dev && named.st_ino == here.st_ino) {
        return pwd;
    }
    char buffer[PATH_MAX];
    // getcwd fails when the path exceeds PATH_MAX; the result is then "" and nothing is recorded.
    return getcwd(buffer, sizeof(buffer)) ? std::string(buffer) : std::string();
}

// Drops "." components and repeated slashes; ".." stays, since removing it by text would
// follow links differently from the system.
std::string Tidy(const std::string& path)
{
    std::string out;
    size_t start = 0;
    // The `<=` visits the part after the last slash: "/a//./b/" becomes "/a/b".
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) {
            end = path.size();
        }
        std::string part = path.substr(start, end - start);
        if (!part.empty() && part != ".") {
            out += '/';
            out += part;
        }
        start = end + 1;
    }
    // A path whose parts are all dropped, such as "/./", gives "/".
    return out.empty() ? "/" : out;
}

}  // namespace

void SetProgramArgument(const char* argv0)
{
    std::string path;
    std::string text = argv0 ? argv0 : "";
    // A name without '/' was found through PATH, so path stays "" and GetProgramPath falls back to
    // /proc.
    if (text.find('/') != std::string::npos) {
        if (text.front() == '/') {
            path = Tidy(text);
        } else if (std::string folder = CurrentFolder(); !folder.empty()) {
            path = Tidy(folder + "/" + text);
        }
    }
    std::lock_guard<std::mutex> lock(recordedMutex);
    // The record is replaced even by "", so a later call can clear an earlier path.
    recordedPath = path;
}

std::string GetProgramPath()
{
    {
        std::lock_guard<std::mutex> lock(recordedMutex);
        if (!recordedPath.empty()) {
            return recordedPath;
        }
    }
    char buffer[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", buffer, sizeof(buffer));
    // readlink does not add a NUL, and a result that fills the buffer may have been cut, so it is
    // refused rather than returned partly.
    if (length <= 0 || static_cast<size_t>(length) >= sizeof(buffer)) {
        return {};
    }
    return std::string(buffer, static_cast<size_t>(length));
}

std::string GetHomeFolder()
{
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') {
        return home;
    }
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when it has no bound, and 16384 bytes is then used.
    std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // The buffer doubles on each ERANGE until the entry fits; any other result ends the loop, with
    // found null when there is no entry.
    while (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == ERANGE) {
        buffer.resize(buffer.size() * 2);
    }
    return found && found->pw_dir && found->pw_dir[0] == '/' ? std::string(found->pw_dir) : std::string();
}

std::string GetUserDataHome()
{
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data && data[0] == '/') {
        return data;
    }
    std::string home = GetHomeFolder();
    return home.empty() ? home : home + "/.local/share";
}

bool IsWritableDirectory(std::string_view enginePath)
{
    std::string path;
    if (!TranslatePath(enginePath, path)) {
        return false;
    }
    const char* where = path.empty() ? "." : path.c_str();
    struct stat info;
    return stat(where, &info) == 0 && S_ISDIR(info.st_mode) && access(where, W_OK | X_OK) == 0;
}

}  // namespace platform
