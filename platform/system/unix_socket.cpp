/*
 * Builds addresses of local sockets and connects to them within a deadline: ConnectUnixSocket gets
 * its address from UnixSocketAddress, then tries a non-blocking connect again every 10 ms for as
 * long as the listener's backlog is full.
 */
#include "platform/system/unix_socket.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <thread>

namespace platform {

bool UnixSocketAddress(std::string_view path, sockaddr_un& address, socklen_t& length)
{
    address = {};
    address.sun_family = AF_UNIX;
    // The limit leaves room for a terminating NUL, so a name that fills sun_path exactly is
    // refused.
    if (path.empty() || path.size() >= sizeof address.sun_path) {
        return false;
    }
    path.copy(address.sun_path, path.size());
    // An abstract name counts its own bytes only; a path, its terminating NUL too.
    length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size() + (path[0] == '\0' ? 0 : 1));
    return true;
}

int ConnectUnixSocket(std::string_view path, std::chrono::steady_clock::time_point deadline, bool& full)
{
    constexpr auto kBetweenTries = std::chrono::milliseconds(10);
    full = false;
    sockaddr_un address;
    socklen_t length = 0;
    if (!UnixSocketAddress(path, address, length)) {
        return -1;
    }
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        return -1;
    }
    for (;;) {
        if (connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0) {
            full = false;
            return fd;
        }
        // EAGAIN on a local connect means the backlog is full; any other error gives up at once
        // with full left false.
        full = errno == EAGAIN;
        const auto left = deadline - std::chrono::steady_clock::now();
        if (!full || left <= std::chrono::steady_clock::duration::zero()) {
            close(fd);
            return -1;
        }
        // The sleep never runs past the deadline, so the last try comes close to it.
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(left, kBetweenTries));
    }
}

}  // namespace platform
