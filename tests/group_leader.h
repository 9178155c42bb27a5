#pragma once
// A server program a test starts for itself (a sound server, a compositor): in a process group of
// its own, so that it ends with everything it started, and killed when the thread that started it
// ends first (a test process ended by its alarm).
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char** environ;

// This process's environment without the entries that begin with one of the prefixes ("NAME="
// or a family such as "XDG_"), and with the entries added after them.
inline std::vector<std::string> EnvironmentWithout(const std::vector<std::string>& prefixes,
                                                   const std::vector<std::string>& added)
{
    std::vector<std::string> variables;
    for (char** entry = environ; *entry; ++entry) {
        const std::string variable = *entry;
        bool dropped = false;
        for (const std::string& prefix : prefixes) {
            dropped |= variable.rfind(prefix, 0) == 0;
        }
        if (!dropped) {
            variables.push_back(variable);
        }
    }
    variables.insert(variables.end(), added.begin(), added.end());
    return variables;
}

// Starts the program (arguments[0], a path) with the environment, its standard output dropped
// and its standard error written to the file errorPath ("": dropped too). The process id, which
// is also its group's; 0 when it could not start.
inline pid_t StartGroupLeader(std::vector<std::string> arguments, std::vector<std::string> environment,
                              const std::string& errorPath = {})
{
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& variable : environment) {
        envp.push_back(variable.data());
    }
    envp.push_back(nullptr);
    const std::string errors = errorPath.empty() ? "/dev/null" : errorPath;
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid == 0) {
        setpgid(0, 0);
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent) {
            _exit(127);
        }
        const int out = open("/dev/null", O_WRONLY);
        const int error = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0 || error < 0 || dup2(out, STDOUT_FILENO) < 0 || dup2(error, STDERR_FILENO) < 0) {
            _exit(127);
        }
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    return pid > 0 ? pid : 0;
}

// Ends the group a leader leads: the leader is sent the signal and given the looks (a tenth of a
// second each) to end by itself, then the whole group is killed.
inline void EndGroup(pid_t leader, int signal, int looks)
{
    if (leader <= 0) {
        return;
    }
    kill(leader, signal);
    kill(leader, SIGCONT);  // a stopped leader takes the signal too
    bool ended = false;
    for (int look = 0; !ended && signal != SIGKILL && look < looks; ++look) {
        ended = waitpid(leader, nullptr, WNOHANG) == leader;
        if (!ended) {
            usleep(100000);
        }
    }
    kill(-leader, SIGKILL);
    if (!ended) {
        waitpid(leader, nullptr, 0);
    }
}

// Whether the unix socket at the path takes a connection.
inline bool SocketAnswers(const std::string& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) {
        return false;
    }
    path.copy(address.sun_path, path.size());
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const bool connected = fd >= 0 && connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    if (fd >= 0) {
        close(fd);
    }
    return connected;
}

// Waits for a started leader's socket to answer, looking a tenth of a second at a time; false
// when the leader ended or the looks ran out first.
inline bool WaitForSocket(pid_t& leader, const std::string& path, int looks)
{
    for (int look = 0; leader > 0 && !SocketAnswers(path) && look < looks; ++look) {
        if (waitpid(leader, nullptr, WNOHANG) == leader) {
            leader = 0;
        }
        usleep(100000);
    }
    return leader > 0 && SocketAnswers(path);
}
