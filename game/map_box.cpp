#include "game/map_box.h"

// The map box is not built yet: it cannot be set up.
class cMapBox::impl : public cMapBox {
public:
    bool DrawBase(cScreen&) override { return false; }
    bool DrawSpots(cScreen&) override { return false; }
    const char* Input() override { return nullptr; }
    bool ToggleSide() override { return false; }
    bool Setup(const std::vector<std::string>&) override { return false; }
    void Clear() override {}
};

cMapBox* cMapBox::Instance()
{
    static impl instance;
    return &instance;
}
