#include "foundation/save.h"
#include "game/message/msg.h"
#include "game/message/msg_box.h"
#include "game/settings/option.h"
#include "graphics/screen.h"

#include <cstddef>
#include <cstdint>
#include <string>

// fontconfig keeps its configuration for the whole process; it is not a leak of the engine's.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so";
}

// Input: one byte of characters per line (0 to 63), one byte of glyph decoration (bit 0 outline,
// bit 1 shadow), then the message text, typed out whole into the message window and its backlog
// entry saved and loaded.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2) {
        return 0;
    }
    static int charsPerLine = -1;
    if (charsPerLine != data[0] % 64) {
        charsPerLine = data[0] % 64;
        MsgBoxMetrics metrics{10, 10, 6, 16, charsPerLine, 3};
        cMsgBox::Instance()->SetMetrics(metrics);
    }
    gOption.FontOutline = data[1] & 1;
    gOption.FontShadow = (data[1] >> 1) & 1;
    const std::string text(reinterpret_cast<const char*>(data + 2), size - 2);
    cMsg* message = cMsg::Instance();
    message->SetMessage("名前", text.c_str(), "X01", false);
    message->Update(cScreen::Instance(), true);
    cSave node;
    message->Serialize(node, false);
    node.SetLoading(true);
    message->Serialize(node, true);
    return 0;
}
