#pragma once
#include <sys/socket.h>
#include <sys/un.h>

#include <chrono>
#include <string_view>

// Local sockets named by a path's own bytes, which need not be UTF-8, or by an abstract name (a
// leading NUL).
namespace platform {

// The address of the socket at path, and its length; false when the path is empty or too long.
bool UnixSocketAddress(std::string_view path, sockaddr_un& address, socklen_t& length);

// A non-blocking stream socket (close-on-exec) connected to the one at path; -1 when there is
// none, it refuses, or its backlog stays full until the deadline (full is set then). A full
// backlog, one that takes no more connections for now, is tried again until the deadline.
int ConnectUnixSocket(std::string_view path, std::chrono::steady_clock::time_point deadline, bool& full);

}  // namespace platform
