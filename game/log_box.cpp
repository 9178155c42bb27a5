#include "game/log_box.h"

// The backlog screen is not built yet: it never opens.
class cLogBox::impl : public cLogBox {
public:
    bool Open(cScreen&) override { return false; }
    void Close() override {}
    bool Draw(cScreen&) override { return false; }
    void Input(CommandId) override {}
};

cLogBox* cLogBox::Instance()
{
    static impl instance;
    return &instance;
}
