#include "platform/system/session_bus.h"

#include "environment_variable.h"
#include "socket_stand_in.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>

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

enum class Bus { kSilent, kAnsweringOnlyTheLogin, kAnswering, kGone, kOtherTransport, kUnnamed };

struct BusCase {
    const char* name;
    Bus bus;
    bool dropped;
};

void PrintTo(const BusCase& c, std::ostream* out)
{
    *out << c.name;
}

class SessionBusDrop : public ::testing::TestWithParam<BusCase> {};

// Only a bus that takes the connection and leaves the login or the first call unanswered is
// dropped; the others are left to the libraries, which fail at once where there is no bus.
TEST_P(SessionBusDrop, DropsOnlyABusThatLeavesTheLoginOrTheFirstCallUnanswered)
{
    const BusCase& c = GetParam();
    std::unique_ptr<SocketStandIn> bus;
    std::string address;
    switch (c.bus) {
    case Bus::kSilent:
    case Bus::kGone:
        bus = std::make_unique<SocketStandIn>();
        break;
    case Bus::kAnsweringOnlyTheLogin:
        bus = std::make_unique<SocketStandIn>(SocketStandIn::Answers::kTheLogin);
        break;
    case Bus::kAnswering:
        bus = std::make_unique<SocketStandIn>(SocketStandIn::Answers::kTheFirstCall);
        break;
    case Bus::kOtherTransport:
        address = "tcp:host=127.0.0.1,port=9";
        break;
    case Bus::kUnnamed:
        break;
    }
    if (bus) {
        address = bus->Address() + ",guid=0123";
        if (c.bus == Bus::kGone) {
            bus->Close();
        }
    }
    const EnvironmentVariable variable("DBUS_SESSION_BUS_ADDRESS", address.empty() ? nullptr : address.c_str());
    EXPECT_EQ(platform::DropSilentSessionBus(), c.dropped);
    const char* now = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (c.dropped) {
        EXPECT_STREQ(now, "disabled:");
    } else {
        EXPECT_EQ(now ? now : "", address);
    }
    if (bus && c.bus != Bus::kGone) {
        EXPECT_EQ(bus->Connections(), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Buses, SessionBusDrop,
                         ::testing::Values(BusCase{"Silent", Bus::kSilent, true},
                                           BusCase{"AnsweringOnlyTheLogin", Bus::kAnsweringOnlyTheLogin, true},
                                           BusCase{"Answering", Bus::kAnswering, false},
                                           BusCase{"Gone", Bus::kGone, false},
                                           BusCase{"OtherTransport", Bus::kOtherTransport, false},
                                           BusCase{"Unnamed", Bus::kUnnamed, false}),
                         [](const ::testing::TestParamInfo<BusCase>& info) { return std::string(info.param.name); });

}  // namespace
