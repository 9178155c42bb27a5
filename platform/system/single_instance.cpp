#include "platform/system/single_instance.h"

#include "platform/system/program_end.h"
#include "platform/system/unix_socket.h"
#include "platform/windows/app.h"
#include "platform/windows/window_host.h"

#include <QCoreApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QWidget>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <map>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr int kConnectWaitMs = 1000;

// The first byte of a lock file tells what its holder does. A file of an earlier version, empty,
// reads as a copy that runs.
constexpr char kRunning = 'r';
constexpr char kEndWriting = 'e';
constexpr char kEndWritten = 'w';

// The lock this process holds, kept for the life of the process unless released: the lock goes
// with the process, even after a crash. -1 for none.
std::atomic<int> heldLock{-1};
static_assert(std::atomic<int>::is_always_lock_free);

// How often a later copy looks at an ending one.
constexpr useconds_t kEndLookMicroseconds = 20000;

std::map<std::string, QLocalServer*>& Servers()
{
    static auto* servers = new std::map<std::string, QLocalServer*>;
    return *servers;
}

// A path of the lock or the socket; "" when there is no folder to trust.
std::string InstancePath(std::string_view productId, const char* suffix)
{
    std::string folder = GetInstanceFolder();
    return folder.empty() ? folder : folder + "/" + InstanceName(productId, folder) + suffix;
}

// The socket is bound by its path's own bytes, which Qt's names of sockets cannot hold when they
// are not UTF-8 (a runtime folder under a home named in Shift-JIS); Qt is handed the descriptor.
// Only the user may connect. -1 when it cannot listen.
int ListeningSocket(const std::string& path)
{
    sockaddr_un address;
    socklen_t length = 0;
    if (!UnixSocketAddress(path, address, length)) {
        return -1;
    }
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return -1;
    }
    // The lock proves no other copy listens: a socket file left behind by a crash is stale.
    ::unlink(path.c_str());
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0 ||
        ::chmod(path.c_str(), 0600) != 0 || ::listen(fd, SOMAXCONN) != 0) {
        ::close(fd);
        ::unlink(path.c_str());
        return -1;
    }
    return fd;
}

// Connects to the copy listening at path, if one does, and asks it to raise its window. A queue
// that stays full is given up after a second.
void AskToRaise(const std::string& path)
{
    bool full = false;
    const int fd =
        ConnectUnixSocket(path, std::chrono::steady_clock::now() + std::chrono::milliseconds(kConnectWaitMs), full);
    if (fd < 0) {
        return;
    }
    static constexpr char kRaise[] = "raise\n";
    // A few bytes into an empty socket: written at once or not at all.
    [[maybe_unused]] ssize_t written = ::send(fd, kRaise, sizeof(kRaise) - 1, MSG_NOSIGNAL);
    ::close(fd);
}

void BringForward(WindowId window)
{
    QWidget* widget = GetWindowWidget(window);
    if (!widget) {
        return;
    }
    if (widget->isMinimized()) {
        widget->setWindowState(widget->windowState() & ~Qt::WindowMinimized);
    }
    widget->show();
    widget->raise();
    widget->activateWindow();
}

}  // namespace

std::string InstanceName(std::string_view productId, std::string_view folder)
{
    static const char digits[] = "0123456789abcdef";
    auto hex = [](std::string& name, unsigned char c) {
        name += digits[c >> 4];
        name += digits[c & 15];
    };
    std::string name = "VeskVosk-";
    for (unsigned char c : productId) {
        hex(name, c);
    }
    if (folder.size() + 1 + name.size() < sizeof(sockaddr_un::sun_path)) {
        return name;
    }
    uint64_t hash = 0xcbf29ce484222325ull;  // FNV-1a
    for (unsigned char c : productId) {
        hash = (hash ^ c) * 0x100000001b3ull;
    }
    name = "VeskVosk-#";
    for (int shift = 56; shift >= 0; shift -= 8) {
        hex(name, static_cast<unsigned char>(hash >> shift));
    }
    return name;
}

std::string GetInstanceFolder()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && runtime[0] == '/') {
        return runtime;
    }
    const char* temporary = std::getenv("TMPDIR");
    const uid_t user = getuid();
    std::string folder = std::string(temporary && temporary[0] == '/' ? temporary : "/tmp") + "/VeskVosk-" +
                         std::to_string(user);
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        return {};
    }
    // Made here, or left by an earlier run: it must still be this user's alone.
    struct stat info;
    if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != user ||
        (info.st_mode & 077) != 0) {
        return {};
    }
    return folder;
}

namespace {

char ReadState(int fd)
{
    char state = kRunning;
    return ::pread(fd, &state, 1, 0) == 1 ? state : kRunning;
}

bool IsEnding(char state)
{
    return state == kEndWriting || state == kEndWritten;
}

double MonotonicSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

}  // namespace

Claim ClaimInstance(std::string_view productId)
{
    std::string path = InstancePath(productId, ".lock");
    int fd = path.empty() ? -1 : ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        return Claim::Held;  // no lock can be made here: nothing to stop this copy from running
    }
    const double start = MonotonicSeconds();
    double written = 0;  // when the holder was first seen with its files written
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            [[maybe_unused]] ssize_t marked = ::pwrite(fd, &kRunning, 1, 0);
            heldLock.store(fd);
            return Claim::Held;
        }
        char state = ReadState(fd);
        if (!IsEnding(state)) {
            AskToRaise(InstancePath(productId, ""));
            // An end that began as the request went is waited for as any other.
            state = ReadState(fd);
            if (!IsEnding(state)) {
                ::close(fd);
                return Claim::Running;
            }
        }
        const double now = MonotonicSeconds();
        if (state == kEndWritten && written == 0) {
            written = now;
        }
        const double deadline =
            written != 0 ? written + kEndBoundSeconds + kEndMarginSeconds : start + kEndFilesWaitSeconds;
        // A signal to this copy meanwhile ends it, as at any other time.
        if (now > deadline || HasEndBegun()) {
            ::close(fd);
            return Claim::StillEnding;
        }
        ProcessWindowEvents(false);
        ::usleep(kEndLookMicroseconds);
    }
}

void NoteInstanceEnding(InstanceEnd state)
{
    const char mark = state == InstanceEnd::Writing ? kEndWriting : kEndWritten;
    const int fd = heldLock.load();
    if (fd >= 0) {
        [[maybe_unused]] ssize_t marked = ::pwrite(fd, &mark, 1, 0);
    }
}

void ReleaseInstance()
{
    while (!Servers().empty()) {
        QLocalServer* server = Servers().begin()->second;
        Servers().erase(Servers().begin());
        delete server;
    }
    const int fd = heldLock.exchange(-1);
    if (fd >= 0) {
        // Left open: a signal handler that took the descriptor just before may still mark it, and
        // must not mark a file that took its number.
        ::flock(fd, LOCK_UN);
    }
}

bool ListenForInstances(std::string_view productId, WindowId window)
{
    EnsureApplication();
    std::string name = InstancePath(productId, "");
    StopListening(productId);
    if (name.empty()) {
        return false;
    }
    int fd = ListeningSocket(name);
    if (fd < 0) {
        return false;
    }
    // A child of the application, so that it stops listening, and its socket file goes, when the
    // application ends without the window's destruction (the script ended).
    auto* server = new QLocalServer(QCoreApplication::instance());
    // The server owns the descriptor from here on, and closes it when it goes.
    if (!server->listen(fd)) {
        delete server;
        ::unlink(name.c_str());
        return false;
    }
    QObject::connect(server, &QLocalServer::newConnection, server, [server, window] {
        while (QLocalSocket* socket = server->nextPendingConnection()) {
            QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            BringForward(window);
        }
    });
    Servers()[name] = server;
    QObject::connect(server, &QObject::destroyed, [name, server] {
        auto& servers = Servers();
        auto found = servers.find(name);
        if (found != servers.end() && found->second == server) {
            servers.erase(found);
        }
        ::unlink(name.c_str());
    });
    return true;
}

void StopListening(std::string_view productId)
{
    auto& servers = Servers();
    auto found = servers.find(InstancePath(productId, ""));
    if (found != servers.end()) {
        QLocalServer* server = found->second;
        servers.erase(found);
        delete server;
    }
}

}  // namespace platform
