#pragma once
#include "platform/windows/message.h"

#include <string>
#include <string_view>

// One running copy per product. The first copy holds a lock file named from the product id's
// bytes in hex in the user's runtime folder, and listens on a local socket of the same name
// beside it; a later copy finds the lock taken, asks the first to bring its window forward and is
// expected to exit. A copy that ends says so in its lock file, and a later copy started meanwhile
// waits for it to let the lock go instead: it does so once its end has written its last file,
// and the lock goes with the process anyway. Main thread only, but for NoteInstanceEnding.
namespace platform {

// "VeskVosk-" followed by the id's bytes as lower-case hex. Where the socket of that name in
// folder would pass the system's limit on socket paths (a long id), "VeskVosk-#" followed by 16
// hex digits of a hash of the id instead.
std::string InstanceName(std::string_view productId, std::string_view folder);

// Where the locks and sockets live: $XDG_RUNTIME_DIR, else "VeskVosk-<user id>" in the temporary
// folder ($TMPDIR or /tmp), made with mode 0700 when missing. "" when that one is a link, not a
// folder, someone else's or open to others: then no copy is stopped, nor can be found.
std::string GetInstanceFolder();

// A copy's end writes the player's files, and is then over within kEndBoundSeconds. A later copy
// waits up to kEndFilesWaitSeconds for the files, then up to the bound and kEndMarginSeconds.
inline constexpr int kEndFilesWaitSeconds = 30;
inline constexpr int kEndMarginSeconds = 2;

enum class Claim {
    Held,         // this process now holds the product's lock
    Running,      // another copy runs, and has been asked to restore and raise its window
    StillEnding,  // another copy was ending and still held the lock at the end of the wait, or
                  // this copy's own end began meanwhile
};
Claim ClaimInstance(std::string_view productId);

// Restores and raises the window whenever a later copy asks. One window per product.
bool ListenForInstances(std::string_view productId, WindowId window);
void StopListening(std::string_view productId);

// How far the end of the copy holding a lock has come. Any thread, and signal handlers: an end
// signal counts as an end under way from when it comes.
enum class InstanceEnd { Writing, Written };
void NoteInstanceEnding(InstanceEnd state);

// Stops listening, and lets the lock go to a copy that waits for it. The program writes nothing
// of the player's after this.
void ReleaseInstance();

}  // namespace platform
