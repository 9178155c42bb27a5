#include "game/script.h"

// The interpreter is not built yet: no script starts and no step runs.
class cScript::impl : public cScript {
public:
    bool Start(const char*) override { return false; }
    void Stop() override {}
    bool Step() override { return false; }
    void Serialize(cSave&, bool) override {}
};

cScript* cScript::Instance()
{
    static impl instance;
    return &instance;
}

cScript* cScript::RoomInstance()
{
    static impl instance;
    return &instance;
}
