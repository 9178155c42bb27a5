#pragma once

// The connection to the X server or the Wayland compositor that the application's windows live
// on. When it breaks, Qt ends the process on the main thread, through exit(1) on X and _exit(1)
// on Wayland, as soon as it notices, whatever it says first and whether or not its message is
// shown.
namespace platform {

// Whether that connection has broken, as the window system's own library has seen it; false on
// other platforms (off screen) and before the application has started. Any thread.
bool IsDisplayConnectionBroken();

}  // namespace platform
