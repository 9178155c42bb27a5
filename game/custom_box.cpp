#include "game/custom_box.h"

// The status meter panel is not built yet: nothing is read or drawn.
class cCustomBox::impl : public cCustomBox {
public:
    bool Update() override { return false; }
    bool HandleClick() override { return false; }
    bool Draw(cScreen&, bool) override { return false; }
    void SetVisible(bool) override {}
};

cCustomBox* cCustomBox::Instance()
{
    static impl instance;
    return &instance;
}
