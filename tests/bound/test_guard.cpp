#include "bound/test_guard.h"
#include "process_stat.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/signalfd.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

void Say(const std::string& text)
{
    (void)!write(STDERR_FILENO, text.data(), text.size());
}

// What runs now, and the time it has.
struct Bound {
    long long deadline = 0;  // monotonic milliseconds
    int seconds = 0;
    std::string what;
};

// Takes each whole line the tests have told ("since seconds what") into the bound.
void TakeLines(std::string& told, Bound& bound)
{
    for (size_t end; (end = told.find('\n')) != std::string::npos; told.erase(0, end + 1)) {
        std::istringstream line(told.substr(0, end));
        long long since = 0;
        int seconds = 0;
        std::string what;
        if (line >> since >> seconds && std::getline(line >> std::ws, what)) {
            bound = {since + seconds * 1000LL, seconds, what};
        }
    }
}

// A process below this one: "pid (name)", and whether it has ended, but not been reaped yet.
struct Below {
    pid_t pid;
    std::string name;
    bool ended;
};

// The processes below this one, parents before their children.
std::vector<Below> ProcessesBelow()
{
    std::multimap<pid_t, Below> children;  // by parent
    if (DIR* proc = opendir("/proc")) {
        while (const dirent* entry = readdir(proc)) {
            const pid_t pid = static_cast<pid_t>(std::atol(entry->d_name));
            std::ifstream in("/proc/" + std::string(entry->d_name) + "/stat");
            std::string stat;
            ProcessStat fields;
            if (pid > 0 && std::getline(in, stat) && ReadProcessStat(stat, fields)) {
                children.emplace(fields.parent, Below{pid, std::to_string(pid) + " (" + fields.name + ")",
                                                      fields.state == 'Z' || fields.state == 'X'});
            }
        }
        closedir(proc);
    }
    std::vector<Below> below;
    std::vector<pid_t> parents = {getpid()};
    while (!parents.empty()) {
        const pid_t parent = parents.back();
        parents.pop_back();
        for (auto [child, last] = children.equal_range(parent); child != last; ++child) {
            below.push_back(child->second);
            parents.push_back(child->second.pid);
        }
    }
    return below;
}

// Kills every process below this one and reaps them all; the names of those that were running,
// for the record. Nothing started below a subreaper leaves its tree before it is reaped: once it
// has no child left, nothing runs below it. A look at /proc is no snapshot (a process that has
// just taken in another's children may be seen before they are), so it looks again until then.
std::string EndProcessesBelow()
{
    std::map<pid_t, std::string> killed;
    for (int round = 0; round < 200; ++round) {
        pid_t reaped = 0;
        while ((reaped = waitpid(-1, nullptr, WNOHANG)) > 0) {
        }
        if (reaped < 0) {
            break;
        }
        for (const Below& process : ProcessesBelow()) {
            if (!process.ended) {
                kill(process.pid, SIGKILL);
                killed.emplace(process.pid, process.name);
            }
        }
        usleep(10000);
    }
    std::string names;
    for (const auto& [pid, name] : killed) {
        names += " " + name;
    }
    return names;
}

// Ends the guard as the signal ends a process, so that whoever waits for the tests sees their end.
[[noreturn]] void EndBy(int signal)
{
    // A copy of the tests' memory is no core worth writing, and would overwrite theirs.
    const rlimit none{0, 0};
    setrlimit(RLIMIT_CORE, &none);
    ::signal(signal, SIG_DFL);
    sigset_t taken;
    sigemptyset(&taken);
    sigaddset(&taken, signal);
    sigprocmask(SIG_UNBLOCK, &taken, nullptr);
    raise(signal);
    // Where no signal ends this process (the first of a process namespace), the status a shell
    // gives a process that signal ended.
    _exit(128 + signal);
}

[[noreturn]] void Guard(pid_t tests, int told, int seconds)
{
    sigset_t heard;
    sigemptyset(&heard);
    for (int signal : {SIGCHLD, SIGTERM, SIGINT, SIGHUP, SIGQUIT}) {
        sigaddset(&heard, signal);
    }
    sigprocmask(SIG_BLOCK, &heard, nullptr);
    const int signals = signalfd(-1, &heard, SFD_CLOEXEC);
    Bound bound{MonotonicMilliseconds() + seconds * 1000LL, seconds, "the program's start"};
    std::string lines;
    int status = 0;
    for (bool running = true; running;) {
        const long long left = bound.deadline - MonotonicMilliseconds();
        pollfd ready[] = {{told, POLLIN, 0}, {signals, POLLIN, 0}};
        poll(ready, 2, static_cast<int>(left < 0 ? 0 : left < INT_MAX ? left : INT_MAX));
        if (ready[0].revents != 0) {
            char bytes[4096];
            const ssize_t got = read(told, bytes, sizeof bytes);
            if (got > 0) {
                lines.append(bytes, static_cast<size_t>(got));
                TakeLines(lines, bound);
            } else if (got == 0) {
                told = -1;  // poll passes over it from now on
            }
        }
        signalfd_siginfo signal{};
        if (ready[1].revents != 0 && read(signals, &signal, sizeof signal) == sizeof signal &&
            signal.ssi_signo != SIGCHLD) {
            EndProcessesBelow();
            EndBy(static_cast<int>(signal.ssi_signo));
        }
        // Processes whose parent ended before them come here to be reaped.
        int raw = 0;
        for (pid_t ended; (ended = waitpid(-1, &raw, WNOHANG)) > 0;) {
            if (ended == tests) {
                running = false;
                status = raw;
            }
        }
        if (running && bound.deadline <= MonotonicMilliseconds()) {
            Say("\n[  TIMEOUT ] " + bound.what + " was not done within its bound of " + std::to_string(bound.seconds) +
                " seconds; it was ended, with every process it started:" + EndProcessesBelow() + "\n");
            _exit(1);
        }
    }
    const std::string leftRunning = EndProcessesBelow();
    if (!leftRunning.empty()) {
        Say("\nThe test program left processes running, which were ended:" + leftRunning + "\n");
    }
    if (WIFSIGNALED(status)) {
        EndBy(WTERMSIG(status));
    }
    _exit(WEXITSTATUS(status));
}

}  // namespace

long long MonotonicMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000LL + now.tv_nsec / 1000000;
}

int StartTestGuard(int seconds)
{
    int ends[2] = {-1, -1};
    const pid_t guard = getpid();
    if (pipe2(ends, O_CLOEXEC) != 0 || prctl(PR_SET_CHILD_SUBREAPER, 1) != 0) {
        Say("cannot start the tests' guard\n");
        _exit(1);
    }
    const pid_t tests = fork();
    if (tests < 0) {
        Say("cannot start the tests' guard\n");
        _exit(1);
    }
    if (tests == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != guard) {
            _exit(1);
        }
        close(ends[0]);
        return ends[1];
    }
    close(ends[1]);
    Guard(tests, ends[0], seconds);
}

void TellTestGuard(int guard, long long since, int seconds, const std::string& what)
{
    const std::string line = std::to_string(since) + " " + std::to_string(seconds) + " " + what + "\n";
    (void)!write(guard, line.data(), line.size());
}
