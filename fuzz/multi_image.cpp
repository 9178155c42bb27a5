#include "data_file.h"
#include "graphics/canvas.h"
#include "graphics/multi_image.h"

namespace {

// Points at the input's bytes in turn, so hovering and drawing meet the frames' places.
class BytePointer : public cSpotMap::cPointer {
public:
    int GetX() override { return x; }
    int GetY() override { return y; }
    bool IsButtonDown() override { return (x & 1) != 0; }
    void SetPos(int nx, int ny) override
    {
        x = nx;
        y = ny;
    }
    int x = 0;
    int y = 0;
};

}  // namespace

// Input: a layout file (PNG and MNG chunk CRCs put right), stored as a data file and loaded by
// name; its spots are then hovered, focused and drawn.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static BytePointer pointer;
    cSpotMap::SetPointer(&pointer);
    const char* name = WriteInputFile(data, size);
    cMultiImage layout;
    layout.Load(name);
    layout.GetRect("TEXT");
    layout.GetImage("BASE");
    cSpotMap& spots = layout.GetSpotMap();
    spots.EnableAll();
    cCanvas canvas;
    canvas.Create(3, 64, 64);
    for (size_t k = 0; k + 1 < size && k < 16; k += 2) {
        pointer.x = int8_t(data[k]);
        pointer.y = int8_t(data[k + 1]);
        spots.GetHovered();
        spots.Draw(canvas);
        spots.DrawHelp(canvas);
        (k & 2) ? spots.FocusNext() : spots.FocusPrev();
    }
    return 0;
}
