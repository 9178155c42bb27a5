#include "game/kernel_system.h"

// The variable store is not built yet: no name is declared, nothing can be set.
class cKernelSystem::impl : public cKernelSystem {
public:
    bool SetChapter(const char*) override { return false; }
    bool SetMode(const char*) override { return false; }
    bool Reset(const char*) override { return false; }
    bool GetValue(const char*, int&) override { return false; }
    bool SetValue(const char*, int) override { return false; }
    bool MarkSeen(const char*) override { return false; }
    std::string GetChapter() override { return {}; }
    void Serialize(cSave&, bool) override {}
    void Update() override {}
};

cKernelSystem* cKernelSystem::Instance()
{
    static impl instance;
    return &instance;
}
