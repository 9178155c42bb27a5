#include "game/kernel/kernel_sound.h"

#include <cstddef>
#include <cstdint>
#include <string>

// The script's sound words with any argument, the first byte choosing the word. No sound device
// is open, so every file named is looked up and nothing plays.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) {
        return 0;
    }
    const std::string argument(reinterpret_cast<const char*>(data + 1), size - 1);
    cKernelSound& sound = *cKernelSound::Instance();
    switch (data[0] % 4) {
    case 0: sound.CmdBGM(argument.c_str()); break;
    case 1: sound.CmdENV(argument.c_str()); break;
    case 2: sound.CmdSE(argument.c_str()); break;
    default: sound.PlayVoice(argument.c_str()); break;
    }
    return 0;
}
