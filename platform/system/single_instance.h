#pragma once
#include "platform/windows/message.h"

#include <string>
#include <string_view>

// One running copy per product. The first copy holds a lock file named from the product id's
// bytes in hex in the user's runtime folder, for the life of the process, and listens on a local
// socket of the same name beside it; a later copy finds the lock taken, asks the first to bring
// its window forward and is expected to exit. Main thread only.
namespace platform {

// "VeskVosk-" followed by the id's bytes as lower-case hex. Where the socket of that name in
// folder would pass the system's limit on socket paths (a long id), "VeskVosk-#" followed by 16
// hex digits of a hash of the id instead.
std::string InstanceName(std::string_view productId, std::string_view folder);

// Where the locks and sockets live: $XDG_RUNTIME_DIR, else "VeskVosk-<user id>" in the temporary
// folder ($TMPDIR or /tmp), made with mode 0700 when missing. "" when that one is a link, not a
// folder, someone else's or open to others: then no copy is stopped, nor can be found.
std::string GetInstanceFolder();

// True when this process now holds the product's lock. False when another holder exists; that
// holder has then been asked to restore and raise its window (if it listens).
bool ClaimInstance(std::string_view productId);

// Restores and raises the window whenever a later copy asks. One window per product.
bool ListenForInstances(std::string_view productId, WindowId window);
void StopListening(std::string_view productId);

}  // namespace platform
