#pragma once
// A session bus of a test's own: a unix socket that takes every connection and answers nothing
// (a hung bus daemon, or a stale address left in a shell), or answers the login and nothing after
// it. The socket is abstract: nothing is left on disk, also when a process that made one is
// killed. Tests point DBUS_SESSION_BUS_ADDRESS at Address().
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <map>
#include <string>
#include <thread>
#include <vector>

class SessionBusStandIn {
public:
    enum class Answers { kNothing, kTheLogin };

    explicit SessionBusStandIn(Answers answers = Answers::kNothing) : answers(answers)
    {
        static std::atomic<int> made{0};
        name = "vvtest-bus-" + std::to_string(getpid()) + "-" + std::to_string(made++);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        name.copy(address.sun_path + 1, sizeof address.sun_path - 2);
        const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
        listening = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (listening < 0 || bind(listening, reinterpret_cast<const sockaddr*>(&address), length) != 0 ||
            listen(listening, 64) != 0 || pipe2(wake, O_CLOEXEC) != 0) {
            ADD_FAILURE() << "no socket for the stand-in bus";
            return;
        }
        server = std::thread([this] { Serve(); });
    }
    ~SessionBusStandIn() { Close(); }
    SessionBusStandIn(const SessionBusStandIn&) = delete;
    SessionBusStandIn& operator=(const SessionBusStandIn&) = delete;

    std::string Address() const { return "unix:abstract=" + name; }

    // Connections taken so far.
    int Connections() const { return taken; }

    // Ends every connection and takes no more: a login that waits on the bus fails.
    void Close()
    {
        if (server.joinable()) {
            const char stop = 0;
            (void)!write(wake[1], &stop, 1);
            server.join();
        }
        for (int* fd : {&listening, &wake[0], &wake[1]}) {
            if (*fd >= 0) {
                close(*fd);
                *fd = -1;
            }
        }
    }

private:
    // The login's answers: the client's AUTH is accepted, and so is passing descriptors.
    static std::string Answer(const std::string& line)
    {
        if (line.rfind("AUTH", 0) == 0) {
            return "OK 00000000000000000000000000000000\r\n";
        }
        if (line == "NEGOTIATE_UNIX_FD") {
            return "AGREE_UNIX_FD\r\n";
        }
        return "ERROR\r\n";
    }

    void Serve()
    {
        std::map<int, std::string> clients;  // what each sent until its login was answered
        std::vector<int> answered;
        for (;;) {
            std::vector<pollfd> watched{{wake[0], POLLIN, 0}, {listening, POLLIN, 0}};
            for (const auto& [fd, sent] : clients) {
                watched.push_back({fd, POLLIN, 0});
            }
            if (poll(watched.data(), watched.size(), -1) < 0) {
                continue;
            }
            if (watched[0].revents) {
                break;
            }
            if (watched[1].revents & POLLIN) {
                const int client = accept4(listening, nullptr, nullptr, SOCK_CLOEXEC);
                if (client >= 0) {
                    ++taken;
                    clients[client];
                }
            }
            for (size_t i = 2; i < watched.size(); ++i) {
                if (watched[i].revents) {
                    Read(watched[i].fd, clients, answered);
                }
            }
        }
        for (const auto& [fd, sent] : clients) {
            close(fd);
        }
        for (int fd : answered) {
            close(fd);
        }
    }

    // Reads what a client sends. Answering the login, each line is answered until the client's
    // BEGIN; the client is no longer read after it: its first call waits in the socket for ever.
    void Read(int fd, std::map<int, std::string>& clients, std::vector<int>& answered) const
    {
        char bytes[256];
        const ssize_t got = read(fd, bytes, sizeof bytes);
        if (got <= 0) {
            close(fd);
            clients.erase(fd);
            return;
        }
        std::string& sent = clients[fd];
        sent.append(bytes, static_cast<size_t>(got));
        if (answers != Answers::kTheLogin) {
            sent.clear();
            return;
        }
        // The login begins with a zero byte.
        for (size_t end = sent.find("\r\n"); end != std::string::npos; end = sent.find("\r\n")) {
            const std::string line = sent.substr(sent[0] == '\0' ? 1 : 0, end - (sent[0] == '\0' ? 1 : 0));
            sent.erase(0, end + 2);
            if (line == "BEGIN") {
                answered.push_back(fd);
                clients.erase(fd);
                return;
            }
            const std::string answer = Answer(line);
            (void)!write(fd, answer.data(), answer.size());
        }
    }

    const Answers answers;
    std::string name;
    int listening = -1;
    int wake[2] = {-1, -1};
    std::atomic<int> taken{0};
    std::thread server;
};
