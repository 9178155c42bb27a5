#include "game/select_box.h"

// The choice box is not built yet: it cannot be set up.
class cSelectBox::impl : public cSelectBox {
public:
    bool Draw(cScreen&) override { return false; }
    const char* Input() override { return nullptr; }
    bool Setup(const std::vector<std::string>&) override { return false; }
    void Clear() override {}
};

cSelectBox* cSelectBox::Instance()
{
    static impl instance;
    return &instance;
}
