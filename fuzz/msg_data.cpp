#include "game/message/msg_data.h"

#include <cstdint>
#include <string>

// Input: two bytes of characters per line (signed 16-bit little-endian, so none, few and many),
// then the message text up to its first NUL. Every step is taken, then the message replayed.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2) {
        return 0;
    }
    const int charsPerLine = int16_t(uint16_t(data[0] | data[1] << 8));
    const std::string text(reinterpret_cast<const char*>(data + 2), size - 2);
    cMsgData message;
    message.SetText(text.c_str(), charsPerLine);
    for (int pass = 0; pass < 2; ++pass) {
        int code = 0;
        while (message.NextChar(code)) {
            message.GetCharWeight();
            // The reading must end at its terminator.
            size_t length = 0;
            while (message.GetRuby()[length] != 0) {
                ++length;
            }
        }
        message.Rewind();
    }
    return 0;
}
