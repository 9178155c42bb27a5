#pragma once
#include <string>

// The desktop's session bus, which the libraries below the program ask for on their own: the
// window system's accessibility bridge as the first window shows, on the main thread; the sound
// libraries as they start. Their login to the bus has no time limit, so a bus that takes the
// connection and never answers (a hung bus daemon, a stale address left in a shell) holds them
// for ever; one that answers the login and nothing after it holds each for 25 seconds, one after
// the other.
namespace platform {

// How long the bus may take to answer a login and the first call.
inline constexpr int kSessionBusAnswerSeconds = 3;

// When the session bus the libraries would ask (the one DBUS_SESSION_BUS_ADDRESS names, or, where
// that is unset or empty, the socket at $XDG_RUNTIME_DIR/bus) takes the connection but leaves a
// login or the first call after it unanswered within the bound, or keeps its backlog full until
// then, the process and the programs it starts go on without a session bus: the variable is set
// to an address that fails at once, and the program says so on standard error. A bus that
// answers, refuses the connection or is named otherwise is left as it is. Before anything asks
// for the bus (before the application starts), while the process has one thread. True when the
// bus was dropped.
bool DropSilentSessionBus();

// The unix socket of the first address in a bus address ("unix:path=/run/bus;..."), as a
// socket address path: an abstract name begins with a zero byte. Empty for other transports or
// an address that cannot be read.
std::string UnixSocketOfBusAddress(const std::string& address);

}  // namespace platform
