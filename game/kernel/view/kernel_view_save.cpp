/*
 * The same calls write or read the view's state by key, depending on the direction. On a load, the
 * layer pictures are reloaded, every screen is cleared and the scene is marked for recomposition.
 * Skip and auto mode are dropped, and the text size is applied again. The meter's visibility is
 * pushed to the meter box in both directions.
 */
#include "game/kernel/view/kernel_view_impl.h"

#include "foundation/save.h"
#include "foundation/str_util.h"
#include "game/boxes/custom_box.h"
#include "graphics/screen.h"

#include <cstdint>

namespace {

// The codes are bytes in the kernel and ints in the save.
void SerializeCode(cSave& node, const char* name, uint8_t& code)
{
    int32_t value = code;
    node.SerializeInt(name, value);
    // On a load the value is cut to a byte, so 300 becomes 44.
    code = static_cast<uint8_t>(value);
}

}  // namespace

void cKernelView::impl::Serialize(cSave& node, bool loading)
{
    SerializeCode(node, "FontSize", fontSize);
    SerializeCode(node, "FilterType", filter);
    for (int i = 0; i < kSceneLayerCount; ++i) {
        // Keys "Image0" to "Image9", with matching "PosX"/"PosY" keys.
        node.SerializeString(StrFormat("Image%d", i), imageNames[i]);
        node.SerializeInt(StrFormat("PosX%d", i), xOffsets[i]);
        node.SerializeInt(StrFormat("PosY%d", i), yOffsets[i]);
    }
    if (loading) {
        for (int i = 0; i < kSceneLayerCount; ++i) {
            // The stored name already begins with "img/"; a loaded picture is no new sighting.
            if (imageNames[i].empty()) {
                layers[i].Clear();
            } else {
                layers[i].Load(imageNames[i].c_str());
            }
        }
        cScreen& display = cScreen::Instance();
        display.Clear();
        cScreen::BackInstance().Clear();
        cScreen::WorkInstance().Clear();
        // The next composition rebuilds the scene from the reloaded layers.
        dirty = true;
        ClearSkipAuto();
        ApplyFontSize();
        display.Present(false);
    }
    // Outside the load branch, so the meter box is updated after a save as well.
    node.SerializeInt("MeterVisible", meterVisible);
    cCustomBox* box = cCustomBox::Instance();
    box->SetVisible(meterVisible != 0);
    box->Update();
}
