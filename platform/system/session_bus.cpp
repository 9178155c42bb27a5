#include "platform/system/session_bus.h"

#include "platform/system/program_line.h"
#include "platform/system/unix_socket.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kAddressVariable = "DBUS_SESSION_BUS_ADDRESS";
// An address of a kind no bus library knows: asking for the bus fails at once.
constexpr const char* kNoBus = "disabled:";

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Bus addresses escape bytes as %XX. False for a broken escape.
bool Unescape(std::string_view value, std::string& out)
{
    out.clear();
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '%') {
            out += value[i];
            continue;
        }
        const int high = i + 2 < value.size() ? HexDigit(value[i + 1]) : -1;
        const int low = high >= 0 ? HexDigit(value[i + 2]) : -1;
        if (low < 0) {
            return false;
        }
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return true;
}

void AppendLittleEndian32(std::string& out, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8) {
        out += static_cast<char>((value >> shift) & 0xFF);
    }
}

// The first call a client makes once logged in, Hello to the bus itself: a little-endian method
// call of serial 1 with no body. Its header fields are (code, variant) structures, each aligned
// to 8 bytes: path, interface, member, destination.
std::string HelloCall()
{
    std::string fields;
    const auto field = [&fields](char code, char type, std::string_view value) {
        fields.append((8 - fields.size() % 8) % 8, '\0');
        fields += code;
        fields += '\1';  // the variant's signature: one type
        fields += type;
        fields += '\0';
        AppendLittleEndian32(fields, static_cast<uint32_t>(value.size()));
        fields += value;
        fields += '\0';
    };
    field(1, 'o', "/org/freedesktop/DBus");
    field(2, 's', "org.freedesktop.DBus");
    field(3, 's', "Hello");
    field(6, 's', "org.freedesktop.DBus");
    std::string call = {'l', 1, 0, 1};  // byte order, method call, no flags, protocol 1
    AppendLittleEndian32(call, 0);      // body length
    AppendLittleEndian32(call, 1);      // serial
    AppendLittleEndian32(call, static_cast<uint32_t>(fields.size()));
    call += fields;
    call.append((8 - call.size() % 8) % 8, '\0');  // the body starts at 8
    return call;
}

enum class Heard { kBytes, kEnd, kNothing };

// Waits until the deadline for what the peer sends, kept in heard.
Heard Listen(int fd, Clock::time_point deadline, std::string& heard)
{
    for (auto left = deadline - Clock::now(); left > Clock::duration::zero(); left = deadline - Clock::now()) {
        pollfd ready{fd, POLLIN, 0};
        const auto ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
        const int got = poll(&ready, 1, static_cast<int>(ms));
        if (got < 0 && errno != EINTR) {
            return Heard::kEnd;
        }
        if (got > 0) {
            char bytes[256];
            const ssize_t read = recv(fd, bytes, sizeof bytes, 0);
            if (read <= 0) {
                return Heard::kEnd;
            }
            heard.append(bytes, static_cast<size_t>(read));
            return Heard::kBytes;
        }
    }
    return Heard::kNothing;
}

bool SendAll(int fd, const std::string& bytes)
{
    return send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
}

// A zero byte, then the login as this user, by the user id's decimal digits in hex.
std::string Login()
{
    static constexpr char kHex[] = "0123456789abcdef";
    std::string login(1, '\0');
    login += "AUTH EXTERNAL ";
    for (char digit : std::to_string(getuid())) {
        login += kHex[(digit >> 4) & 0xF];
        login += kHex[digit & 0xF];
    }
    return login + "\r\n";
}

// Logs into the bus on the connection as a client does and makes the first call; true when the
// login or the call is left unanswered until the deadline. A refused login is an answer.
bool LeavesUnanswered(int fd, Clock::time_point deadline)
{
    std::string heard;
    if (!SendAll(fd, Login())) {
        return false;
    }
    while (heard.find("\r\n") == std::string::npos) {
        const Heard answer = Listen(fd, deadline, heard);
        if (answer != Heard::kBytes) {
            return answer == Heard::kNothing;
        }
    }
    if (heard.rfind("OK ", 0) != 0 || !SendAll(fd, "BEGIN\r\n" + HelloCall())) {
        return false;
    }
    return Listen(fd, deadline, heard) == Heard::kNothing;
}

// Whether the bus at the socket takes the connection and then leaves the login or the first call
// unanswered within the bound, or keeps its backlog full until then. A bus that refuses the
// connection or closes it is not silent: the libraries fail at once there.
bool StaysSilent(const std::string& socketPath)
{
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(kSessionBusAnswerSeconds);
    bool full = false;
    const int fd = ConnectUnixSocket(socketPath, deadline, full);
    if (fd < 0) {
        return full;
    }
    const bool silent = LeavesUnanswered(fd, deadline);
    close(fd);
    return silent;
}

// The unix socket of the session bus the libraries would ask: the one the variable names, or,
// where it is unset or empty, the socket at $XDG_RUNTIME_DIR/bus; address receives the bus's
// address. Empty where neither names a unix socket.
std::string SessionBusSocket(std::string& address)
{
    const char* named = std::getenv(kAddressVariable);
    if (named && *named) {
        address = named;
        return UnixSocketOfBusAddress(address);
    }
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || !*runtime) {
        return {};
    }
    const std::string socketPath = std::string(runtime) + "/bus";
    struct stat info;
    if (stat(socketPath.c_str(), &info) != 0 || !S_ISSOCK(info.st_mode)) {
        return {};
    }
    address = "unix:path=" + socketPath;
    return socketPath;
}

}  // namespace

std::string UnixSocketOfBusAddress(const std::string& address)
{
    std::string_view first = std::string_view(address).substr(0, address.find(';'));
    constexpr std::string_view kUnix = "unix:";
    if (first.substr(0, kUnix.size()) != kUnix) {
        return {};
    }
    first.remove_prefix(kUnix.size());
    while (!first.empty()) {
        const std::string_view pair = first.substr(0, first.find(','));
        first.remove_prefix(std::min(first.size(), pair.size() + 1));
        const size_t equals = pair.find('=');
        if (equals == std::string_view::npos) {
            return {};
        }
        const std::string_view key = pair.substr(0, equals);
        std::string value;
        if (!Unescape(pair.substr(equals + 1), value) || value.empty()) {
            return {};
        }
        if (key == "path") {
            return value;
        }
        if (key == "abstract") {
            return std::string(1, '\0') + value;
        }
    }
    return {};
}

bool DropSilentSessionBus()
{
    std::string address;
    const std::string socketPath = SessionBusSocket(address);
    if (socketPath.empty() || !StaysSilent(socketPath)) {
        return false;
    }
    SayLine("the session bus (" + address + ") does not answer; the game goes on without it");
    setenv(kAddressVariable, kNoBus, 1);
    return true;
}

}  // namespace platform
