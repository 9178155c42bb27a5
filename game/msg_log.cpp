#include "game/msg_log.h"

// The backlog is not built yet: nothing is recorded.
class cMsgLog::impl : public cMsgLog {
public:
    void Clear() override {}
    void Add(const cData&) override {}
    int Count() override { return 0; }
    bool Get(uint32_t, cData&) override { return false; }
    void Serialize(cSave&, bool) override {}
};

cMsgLog* cMsgLog::Instance()
{
    static impl instance;
    return &instance;
}
