#include "platform/system/watched_program.h"

#include "platform/windows/app.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace platform {

namespace {

// A descriptor that becomes readable when the process ends; it does not reap it.
int OpenProcessHandle(pid_t pid)
{
    return static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
}

}  // namespace

bool CanWatchPrograms()
{
    static const bool can = [] {
        const int handle = OpenProcessHandle(getpid());
        if (handle < 0) {
            return false;
        }
        close(handle);
        return true;
    }();
    return can;
}

bool StartWatchedProgram(const std::string& program, const std::string& argument,
                         std::function<void(bool failed)> onEnd)
{
    EnsureApplication();
    std::string name = program;
    std::string value = argument;
    char* argv[] = {name.data(), value.data(), nullptr};
    // In a session of its own, so that what ends this program's session or process group (a
    // hang-up or Ctrl+C in its terminal, a launcher ending the group) leaves it and a browser it
    // runs in the foreground. It stays this program's child, whose end the descriptor tells.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    pid_t pid = 0;
    const int error = posix_spawn(&pid, program.c_str(), nullptr, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    if (error != 0) {
        return false;
    }
    const int handle = OpenProcessHandle(pid);
    if (handle < 0) {
        // Out of descriptors: it runs unwatched, and is reaped only by the system once this
        // program has ended.
        return true;
    }
    // Owned by the application: a program still running when the application goes is not
    // waited for, and its descriptor closes with the notifier.
    auto* notifier = new QSocketNotifier(handle, QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QObject::destroyed, [handle] { close(handle); });
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [notifier, pid, onEnd = std::move(onEnd)] {
        notifier->setEnabled(false);
        notifier->deleteLater();
        int status = 0;
        const bool reaped = waitpid(pid, &status, WNOHANG) == pid;
        onEnd(reaped && !(WIFEXITED(status) && WEXITSTATUS(status) == 0));
    });
    return true;
}

}  // namespace platform
