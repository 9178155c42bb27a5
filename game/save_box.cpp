#include "game/save_box.h"

// The save and load screen is not built yet: it never opens.
class cSaveBox::impl : public cSaveBox {
public:
    bool Run(int) override { return false; }
};

cSaveBox* cSaveBox::Instance()
{
    static impl instance;
    return &instance;
}
