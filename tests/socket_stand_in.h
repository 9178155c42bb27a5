#pragma once
// A unix socket server of a test's own that stands in for a service that hangs or half answers:
// it takes every connection and answers nothing (a hung bus daemon or sound server, or a stale
// address left in a shell), or, as a session bus, answers the login and nothing after it, or the
// login and the first call; as a bus does, it accepts only the client's own login and refuses
// any other. Connections it does not answer are held open, unread, until it closes. It may also
// begin with its backlog full, as a service that takes no more connections, until the test lets
// it take them. Its socket is abstract, so nothing is left on disk also when a process that made
// one is killed, unless a path is given. Tests point DBUS_SESSION_BUS_ADDRESS at Address(), or a
// sound server's address at Path().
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
#include <utility>
#include <vector>

class SocketStandIn {
public:
    enum class Answers { kNothing, kTheLogin, kTheFirstCall };
    // kFull: a connection of the stand-in's own waits in a backlog of one, untaken, until
    // TakeConnections: a connect that does not wait fails with EAGAIN meanwhile.
    enum class Backlog { kOpen, kFull };

    // path: the socket's file, short enough for a socket address; "" for an abstract socket.
    explicit SocketStandIn(Answers answers = Answers::kNothing, std::string path = "", Backlog backlog = Backlog::kOpen)
        : answers(answers), path(std::move(path))
    {
        static std::atomic<int> made{0};
        name = "vvtest-bus-" + std::to_string(getpid()) + "-" + std::to_string(made++);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const bool abstract = this->path.empty();
        const std::string& where = abstract ? name : this->path;
        if (where.size() + 2 > sizeof address.sun_path) {
            ADD_FAILURE() << "socket name too long: " << where;
            return;
        }
        // An abstract name follows a zero byte.
        where.copy(address.sun_path + (abstract ? 1 : 0), where.size());
        const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + (abstract ? 1 : 0) + where.size());
        listening = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (listening < 0 || bind(listening, reinterpret_cast<const sockaddr*>(&address), length) != 0 ||
            listen(listening, 64) != 0 || pipe2(wake, O_CLOEXEC) != 0) {
            ADD_FAILURE() << "no socket for the stand-in at " << where;
            return;
        }
        if (backlog == Backlog::kFull) {
            filler = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
            if (listen(listening, 0) != 0 || filler < 0 ||
                connect(filler, reinterpret_cast<const sockaddr*>(&address), length) != 0) {
                ADD_FAILURE() << "the stand-in's backlog at " << where << " cannot be filled";
            }
            holding = true;
        }
        server = std::thread([this] { Serve(); });
    }
    ~SocketStandIn() { Close(); }
    SocketStandIn(const SocketStandIn&) = delete;
    SocketStandIn& operator=(const SocketStandIn&) = delete;

    std::string Address() const { return path.empty() ? "unix:abstract=" + name : "unix:path=" + path; }
    const std::string& Path() const { return path; }

    // Connections taken so far, the stand-in's own not counted.
    int Connections() const { return taken; }

    // Makes room in a full backlog and takes connections from now on.
    void TakeConnections()
    {
        listen(listening, 64);
        holding = false;
        Wake();
    }

    // Ends every connection and takes no more: a login that waits on the bus fails.
    void Close()
    {
        if (server.joinable()) {
            stopping = true;
            Wake();
            server.join();
        }
        if (listening >= 0 && !path.empty()) {
            unlink(path.c_str());
        }
        for (int* fd : {&listening, &wake[0], &wake[1], &filler}) {
            if (*fd >= 0) {
                close(*fd);
                *fd = -1;
            }
        }
    }

private:
    void Wake() const
    {
        const char any = 0;
        (void)!write(wake[1], &any, 1);
    }

    struct Client {
        std::string sent;       // the login's lines not yet answered
        bool accepted = false;  // the login was accepted
        bool begun = false;     // the login ended: what follows are calls
    };

    // Whether the line is the login a bus accepts from the peer: EXTERNAL, with the peer's user id
    // in decimal, its text sent as hex digits ("1000" as "31303030").
    static bool IsLoginOf(const std::string& line, int fd)
    {
        const std::string kExternal = "AUTH EXTERNAL ";
        ucred peer{};
        socklen_t size = sizeof peer;
        if (line.rfind(kExternal, 0) != 0 || getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0) {
            return false;
        }
        const std::string hex = line.substr(kExternal.size());
        const auto digit = [](char c) {
            return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        };
        std::string text;
        for (size_t i = 0; i + 1 < hex.size(); i += 2) {
            if (digit(hex[i]) < 0 || digit(hex[i + 1]) < 0) {
                return false;
            }
            text += static_cast<char>(digit(hex[i]) * 16 + digit(hex[i + 1]));
        }
        return hex.size() % 2 == 0 && text == std::to_string(peer.uid);
    }

    // The login's answers: the peer's own login is accepted, any other refused, and passing
    // descriptors is agreed once logged in.
    static std::string Answer(const std::string& line, int fd, Client& client)
    {
        if (line.rfind("AUTH", 0) == 0) {
            client.accepted = IsLoginOf(line, fd);
            return client.accepted ? "OK 00000000000000000000000000000000\r\n" : "REJECTED EXTERNAL\r\n";
        }
        if (line == "NEGOTIATE_UNIX_FD" && client.accepted) {
            return "AGREE_UNIX_FD\r\n";
        }
        return "ERROR\r\n";
    }

    // What the bus answers a client's Hello with: a little-endian method return (2) of serial 1
    // with a body of 9 bytes, to the call of serial 1, naming the client ":1.0".
    static std::string HelloReply()
    {
        using namespace std::string_literals;
        return "l\2\1\1" "\x09\0\0\0" "\1\0\0\0" "\x3D\0\0\0"s +  // header; fields' length
               "\6\1s\0" "\4\0\0\0:1.0\0" "\0\0\0"s +            // destination, padding
               "\5\1u\0" "\1\0\0\0"s +                             // reply serial
               "\x08\1g\0" "\1s\0" "\0"s +                           // body signature, padding
               "\7\1s\0" "\x14\0\0\0org.freedesktop.DBus\0" "\0\0\0"s +  // sender, padding
               "\4\0\0\0:1.0\0"s;                                     // body: the client's name
    }

    void Serve()
    {
        std::map<int, Client> clients;  // clients still read
        std::vector<int> unread;        // clients whose calls wait in their socket for ever
        for (;;) {
            std::vector<pollfd> watched{{wake[0], POLLIN, 0}, {holding ? -1 : listening, POLLIN, 0}};
            for (const auto& [fd, client] : clients) {
                watched.push_back({fd, POLLIN, 0});
            }
            if (poll(watched.data(), watched.size(), -1) < 0) {
                continue;
            }
            if (watched[0].revents) {
                char woken[16];
                (void)!read(wake[0], woken, sizeof woken);
                if (stopping) {
                    break;
                }
            }
            if (watched[1].revents & POLLIN) {
                const int client = accept4(listening, nullptr, nullptr, SOCK_CLOEXEC);
                if (client >= 0) {
                    // The backlog is taken in order: its filler comes first.
                    if (filler >= 0 && !fillerTaken) {
                        fillerTaken = true;
                    } else {
                        ++taken;
                    }
                    clients[client];
                }
            }
            for (size_t i = 2; i < watched.size(); ++i) {
                if (watched[i].revents) {
                    Read(watched[i].fd, clients, unread);
                }
            }
        }
        for (const auto& [fd, client] : clients) {
            close(fd);
        }
        for (int fd : unread) {
            close(fd);
        }
    }

    // Reads what a client sends and answers it as far as the bus answers: each line of the login
    // until the client's BEGIN, then the first call.
    void Read(int fd, std::map<int, Client>& clients, std::vector<int>& unread) const
    {
        char bytes[256];
        const ssize_t got = read(fd, bytes, sizeof bytes);
        if (got <= 0) {
            close(fd);
            clients.erase(fd);
            return;
        }
        Client& client = clients[fd];
        if (answers == Answers::kNothing) {
            return;
        }
        if (!client.begun) {
            client.sent.append(bytes, static_cast<size_t>(got));
            for (size_t end = client.sent.find("\r\n"); end != std::string::npos && !client.begun;
                 end = client.sent.find("\r\n")) {
                // The login begins with a zero byte.
                const size_t first = client.sent[0] == '\0' ? 1 : 0;
                const std::string line = client.sent.substr(first, end - first);
                client.sent.erase(0, end + 2);
                client.begun = line == "BEGIN" && client.accepted;
                const std::string answer = client.begun ? "" : Answer(line, fd, client);
                (void)!write(fd, answer.data(), answer.size());
            }
            if (!client.begun || (answers == Answers::kTheFirstCall && client.sent.empty())) {
                return;
            }
        }
        if (answers == Answers::kTheFirstCall) {
            const std::string reply = HelloReply();
            (void)!write(fd, reply.data(), reply.size());
        }
        unread.push_back(fd);
        clients.erase(fd);
    }

    const Answers answers;
    const std::string path;
    std::string name;
    int listening = -1;
    int wake[2] = {-1, -1};
    int filler = -1;           // the stand-in's own connection in a full backlog
    bool fillerTaken = false;  // server thread only
    std::atomic<bool> holding{false};
    std::atomic<bool> stopping{false};
    std::atomic<int> taken{0};
    std::thread server;
};
