#include "graphics/canvas.h"

#include <cstddef>
#include <cstdint>
#include <string>

// fontconfig keeps its configuration for the whole process; it is not a leak of the engine's.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so";
}

// Input: one byte of font height (its low 6 bits, plus 1) and bold (its high bit), then one line
// of Shift-JIS text drawn onto a small canvas.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) {
        return 0;
    }
    cCanvas::SetTextFont("MS Gothic", (data[0] & 0x3F) + 1, (data[0] & 0x80) != 0);
    static cCanvas canvas;
    if (!canvas.GetPixels()) {
        canvas.Create(3, 64, 32);
    }
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    canvas.DrawText(text.c_str(), -3, 2);
    return 0;
}
