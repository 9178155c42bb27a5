#pragma once
// A unix socket server that takes connections and never answers, as a sound server or a bus
// that hangs does: each connection is accepted and held open, unread, until the server goes.
// It counts them.
#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <utility>
#include <vector>

class SilentServer {
public:
    // path: the socket's file, short enough for a socket address.
    explicit SilentServer(std::string path) : path(std::move(path))
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (this->path.size() >= sizeof address.sun_path) {
            ADD_FAILURE() << "socket path too long: " << this->path;
            return;
        }
        std::memcpy(address.sun_path, this->path.c_str(), this->path.size() + 1);
        listening = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (listening < 0 || bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
            listen(listening, 16) != 0) {
            ADD_FAILURE() << "cannot listen on " << this->path;
            return;
        }
        taker = std::thread([this] { TakeConnections(); });
    }
    ~SilentServer()
    {
        stop = true;
        if (taker.joinable()) {
            taker.join();
        }
        for (int connection : held) {
            close(connection);
        }
        if (listening >= 0) {
            close(listening);
            unlink(path.c_str());
        }
    }
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;

    const std::string& Path() const { return path; }
    // Connections taken so far.
    int Connections() const { return taken; }

private:
    void TakeConnections()
    {
        while (!stop) {
            pollfd ready{listening, POLLIN, 0};
            if (poll(&ready, 1, 20) > 0) {
                const int connection = accept4(listening, nullptr, nullptr, SOCK_CLOEXEC);
                if (connection >= 0) {
                    held.push_back(connection);
                    ++taken;
                }
            }
        }
    }

    std::string path;
    int listening = -1;
    std::thread taker;
    std::vector<int> held;  // the taker's until it has been joined
    std::atomic<bool> stop{false};
    std::atomic<int> taken{0};
};
