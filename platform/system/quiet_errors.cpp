#include "platform/system/quiet_errors.h"

#include <dlfcn.h>

#include <cstdlib>
#include <mutex>
#include <system_error>
#include <thread>

namespace platform {

namespace {

// ALSA's error handler takes where the complaint comes from and a format with its arguments.
void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}
using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler);

// JACK's error and info functions take the whole message.
void IgnoreJackMessage(const char*) {}
using JackMessageFunction = void (*)(const char*);
using SetJackMessageFunction = void (*)(JackMessageFunction);

// The library of that name, loaded for good; nullptr when it is not installed.
void* LoadForGood(const char* soname)
{
    return dlopen(soname, RTLD_NOW | RTLD_LOCAL);
}

void SetSwitches()
{
    if (void* alsa = LoadForGood("libasound.so.2")) {
        if (auto set = reinterpret_cast<SetAlsaErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) {
            set(IgnoreAlsaError);
        }
    }
    if (void* jack = LoadForGood("libjack.so.0")) {
        for (const char* name : {"jack_set_error_function", "jack_set_info_function"}) {
            if (auto set = reinterpret_cast<SetJackMessageFunction>(dlsym(jack, name))) {
                set(IgnoreJackMessage);
            }
        }
    }
}

}  // namespace

void QuietSoundLibrariesFromTheStart()
{
    // The level that logs nothing, for each.
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    setenv("PIPEWIRE_DEBUG", "0", 0);
    // Loading the libraries takes a few milliseconds, which the first question to them would
    // otherwise add to the game's start; it waits for this thread where it comes first.
    try {
        std::thread(QuietSoundLibraries).detach();
    } catch (const std::system_error&) {
    }
}

void QuietSoundLibraries()
{
    static std::once_flag once;
    std::call_once(once, SetSwitches);
}

}  // namespace platform
