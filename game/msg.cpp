#include "game/msg.h"

// The current message is not built yet: nothing is shown, nothing finishes.
class cMsg::impl : public cMsg {
public:
    bool IsReady() override { return false; }
    void SetMessage(const char*, const char*, const char*, bool) override {}
    bool Update(cScreen&, bool) override { return false; }
    int GetAutoDelay() override { return 0; }
    bool IsFinished() override { return false; }
    void Restart() override {}
    void Serialize(cSave&, bool) override {}
};

cMsg* cMsg::Instance()
{
    static impl instance;
    return &instance;
}
