#pragma once

// For the life of the object, standard error goes nowhere: the sound libraries write their own
// complaints there while they look for a device, a screenful on a machine without a sound card,
// and the program tells a failure itself in one line. Main thread, around calls and bounded
// waits only: the whole process is quiet meanwhile, its own lines included.
namespace platform {

class QuietErrors {
public:
    QuietErrors();
    ~QuietErrors();
    QuietErrors(const QuietErrors&) = delete;
    QuietErrors& operator=(const QuietErrors&) = delete;

private:
    int saved;  // standard error as it was; -1 when it could not be kept
};

}  // namespace platform
