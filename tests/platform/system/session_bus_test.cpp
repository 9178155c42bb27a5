#include "platform/system/session_bus.h"

#include "environment_variable.h"
#include "socket_stand_in.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <thread>

namespace {

using namespace std::string_literals;

TEST(SessionBus, SocketComesFromTheFirstUnixAddress)
{
    const struct {
        const char* address;
        std::string socket;
    } cases[] = {
        {"unix:path=/run/user/1000/bus", "/run/user/1000/bus"},
        {"unix:path=/tmp/a%20b,guid=0123", "/tmp/a b"},
        {"unix:guid=0123,abstract=/tmp/dbus-x", "\0/tmp/dbus-x"s},
        {"unix:abstract=first;unix:path=/second", "\0first"s},
        {"tcp:host=localhost,port=1;unix:path=/second", ""},
        {"disabled:", ""},
        {"unix:runtime=yes", ""},
        {"unix:path=", ""},
        {"unix:path=%2", ""},
        {"unix:path", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::UnixSocketOfBusAddress(c.address), c.socket) << c.address;
    }
}

enum class Bus {
    kSilent,
    kAnsweringOnlyTheLogin,
    kAnswering,
    kGone,             // a socket left where no server listens
    kFullBacklog,      // that stays full
    kBacklogClearing,  // full at first, then taking connections
    kNotASocket,
    kOtherTransport,
    kUnnamed,
};

// Where the bus is: named by the variable, or at the default address the libraries use when the
// variable is unset or empty, $XDG_RUNTIME_DIR/bus.
enum class Where { kNamed, kDefault, kDefaultBesideAnEmptyVariable };

struct BusCase {
    const char* name;
    Bus bus;
    Where where;
    bool dropped;
    int connections;  // that the bus took
};

void PrintTo(const BusCase& c, std::ostream* out)
{
    *out << c.name;
}

// A socket's name left behind by a server that has gone: connecting to it is refused.
void LeaveStaleSocket(const std::string& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(path.size(), sizeof address.sun_path);
    path.copy(address.sun_path, path.size());
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0) << path;
    close(fd);
}

class SessionBusDrop : public ::testing::TestWithParam<BusCase> {};

// Only a bus that takes the connection and leaves the login or the first call unanswered is
// dropped, the bus the libraries would ask: the one the variable names, else the socket at the
// default address. The others are left to the libraries, which fail at once where there is no
// bus. A full backlog is tried again until the bound. The runtime folder is the test's own.
TEST_P(SessionBusDrop, DropsOnlyABusThatLeavesTheLoginOrTheFirstCallUnanswered)
{
    const BusCase& c = GetParam();
    // Under the system's temporary folder, whose short path leaves room for a socket's name.
    const TempFolder runtime(std::filesystem::temp_directory_path().string());
    const EnvironmentVariable runtimeVariable("XDG_RUNTIME_DIR", runtime.Utf8().c_str());
    const std::string socketPath = c.where == Where::kNamed ? "" : runtime.Utf8("bus");
    std::unique_ptr<SocketStandIn> bus;
    std::string address;
    switch (c.bus) {
    case Bus::kSilent:
        bus = std::make_unique<SocketStandIn>(SocketStandIn::Answers::kNothing, socketPath);
        break;
    case Bus::kAnsweringOnlyTheLogin:
        bus = std::make_unique<SocketStandIn>(SocketStandIn::Answers::kTheLogin, socketPath);
        break;
    case Bus::kAnswering:
        bus = std::make_unique<SocketStandIn>(SocketStandIn::Answers::kTheFirstCall, socketPath);
        break;
    case Bus::kFullBacklog:
    case Bus::kBacklogClearing:
        bus = std::make_unique<SocketStandIn>(SocketStandIn::Answers::kTheFirstCall, socketPath,
                                              SocketStandIn::Backlog::kFull);
        break;
    case Bus::kGone:
        LeaveStaleSocket(runtime.Utf8("gone"));
        address = "unix:path=" + runtime.Utf8("gone");
        break;
    case Bus::kNotASocket:
        runtime.WriteUtf8("bus", "");
        break;
    case Bus::kOtherTransport:
        address = "tcp:host=127.0.0.1,port=9";
        break;
    case Bus::kUnnamed:
        break;
    }
    if (bus) {
        address = bus->Address() + ",guid=0123";
    }
    const char* named = c.where == Where::kDefaultBesideAnEmptyVariable ? ""
                        : c.where == Where::kDefault || address.empty() ? nullptr
                                                                         : address.c_str();
    const EnvironmentVariable variable("DBUS_SESSION_BUS_ADDRESS", named);
    // Room in the backlog comes while the probe tries again.
    std::thread clearing;
    if (c.bus == Bus::kBacklogClearing) {
        clearing = std::thread([&bus] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            bus->TakeConnections();
        });
    }
    EXPECT_EQ(platform::DropSilentSessionBus(), c.dropped);
    if (clearing.joinable()) {
        clearing.join();
    }
    const char* now = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (c.dropped) {
        EXPECT_STREQ(now, "disabled:");
    } else if (named) {
        EXPECT_STREQ(now, named);
    } else {
        EXPECT_EQ(now, nullptr) << now;
    }
    if (bus) {
        EXPECT_EQ(bus->Connections(), c.connections);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Buses, SessionBusDrop,
    ::testing::Values(BusCase{"Silent", Bus::kSilent, Where::kNamed, true, 1},
                      BusCase{"AnsweringOnlyTheLogin", Bus::kAnsweringOnlyTheLogin, Where::kNamed, true, 1},
                      BusCase{"Answering", Bus::kAnswering, Where::kNamed, false, 1},
                      BusCase{"Gone", Bus::kGone, Where::kNamed, false, 0},
                      BusCase{"FullBacklog", Bus::kFullBacklog, Where::kNamed, true, 0},
                      BusCase{"BacklogClearing", Bus::kBacklogClearing, Where::kNamed, false, 1},
                      BusCase{"OtherTransport", Bus::kOtherTransport, Where::kNamed, false, 0},
                      BusCase{"Unnamed", Bus::kUnnamed, Where::kNamed, false, 0},
                      BusCase{"SilentAtTheDefault", Bus::kSilent, Where::kDefault, true, 1},
                      BusCase{"SilentAtTheDefaultBesideAnEmptyVariable", Bus::kSilent,
                              Where::kDefaultBesideAnEmptyVariable, true, 1},
                      BusCase{"AnsweringOnlyTheLoginAtTheDefault", Bus::kAnsweringOnlyTheLogin, Where::kDefault, true, 1},
                      BusCase{"AnsweringAtTheDefault", Bus::kAnswering, Where::kDefault, false, 1},
                      BusCase{"NotASocketAtTheDefault", Bus::kNotASocket, Where::kDefault, false, 0}),
    [](const ::testing::TestParamInfo<BusCase>& info) { return std::string(info.param.name); });

// The variable, when it names a bus, is the one asked, even where a bus at the default address
// would not answer.
TEST(SessionBus, VariableComesBeforeTheDefaultAddress)
{
    const TempFolder runtime(std::filesystem::temp_directory_path().string());
    const EnvironmentVariable runtimeVariable("XDG_RUNTIME_DIR", runtime.Utf8().c_str());
    SocketStandIn silent(SocketStandIn::Answers::kNothing, runtime.Utf8("bus"));
    SocketStandIn answering(SocketStandIn::Answers::kTheFirstCall);
    const EnvironmentVariable variable("DBUS_SESSION_BUS_ADDRESS", answering.Address().c_str());
    EXPECT_FALSE(platform::DropSilentSessionBus());
    EXPECT_EQ(std::getenv("DBUS_SESSION_BUS_ADDRESS"), answering.Address());
    EXPECT_EQ(answering.Connections(), 1);
    EXPECT_EQ(silent.Connections(), 0);
}

}  // namespace
