#pragma once

// The connection to the X server or the Wayland compositor that the application's windows live
// on. When it breaks, Qt ends the process on the main thread, through exit(1) on X and _exit(1)
// on Wayland, as soon as it notices, whatever it says first and whether or not its message is
// shown.
namespace platform {

// Whether that connection has broken, as the window system's own library has seen it; false on
// other platforms (off screen) and before the application has started. Any thread.
bool IsDisplayConnectionBroken();

// Whether the application runs on a Wayland compositor. Any thread, once the application has
// started.
bool IsOnWayland();

// Readies the connection for the application's end, once its windows are gone; nothing on other
// platforms or on a broken connection. Qt's Wayland platform reads the compositor's events on two
// threads of its own, and the main thread's event processing readies a read for one of them each
// time it has dispatched what that thread read. Stopped right after such a read was readied, that
// thread may leave without taking it back; every later read of the other thread then waits for it,
// and the application's end waits for that thread for ever (a fifth of short programs started
// several at once ended so). So no read is readied for Qt's thread from here on, and the compositor is
// asked for an answer that can only be read once every read readied before has been taken; it is
// waited for two seconds at most. Main thread.
void SettleDisplayConnection();

}  // namespace platform
