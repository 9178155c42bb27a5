#include "game/menu_box.h"

// The image menu is not built yet: it cannot be set up.
class cMenuBox::impl : public cMenuBox {
public:
    bool DrawImage(cScreen&) override { return false; }
    bool DrawSpots(cScreen&) override { return false; }
    const char* Input() override { return nullptr; }
    bool Setup(const std::vector<std::string>&, const char*) override { return false; }
    void Clear() override {}
};

cMenuBox* cMenuBox::Instance()
{
    static impl instance;
    return &instance;
}
