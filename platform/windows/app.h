#pragma once

// The process's one application object. It is made on demand: by StartApplication from main(),
// or by the first window created, never before main() runs. ShutdownApplication ends it
// explicitly at the end of main(), so no static destructor ever meets a Qt object.
namespace platform {

// argc and argv must outlive the application. A second call changes nothing. Where there is no
// display at all, windows live off screen.
void StartApplication(int& argc, char** argv);
// Starts the application with the program's own name when nothing started it yet.
void EnsureApplication();
// Removes every window without sending it messages (the process is ending), then ends the
// application object.
void ShutdownApplication();

// Lets pending window-system events run without waiting; with wait, blocks until one arrives.
void ProcessWindowEvents(bool wait);

}  // namespace platform
