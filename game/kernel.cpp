/*
 * Backs cKernel with an object whose every operation fails or does nothing: the boolean calls
 * answer false, Select and GetLatestSlot answer -1, and Evaluate answers 0. Instance returns that
 * object, built on first call, unless a test has installed another kernel.
 */
#include "game/kernel.h"

#include "game/save_info.h"

// Routing, messages, choices, expressions and saves are not built yet: every operation fails.
class cKernel::impl : public cKernel {
public:
    bool Command(const char*, const char*) override { return false; }
    bool Message(const char*, const char*, const char*, bool) override { return false; }
    int Select(const std::vector<std::string>&, const char*) override { return -1; }
    bool SetValue(const char*, int) override { return false; }
    int Evaluate(const char*) override { return 0; }
    void MarkSeen(const char*) override {}
    bool Save(int) override { return false; }
    bool Load(int) override { return false; }
    bool SaveToFile(const char*) override { return false; }
    bool LoadFromFile(const char*) override { return false; }
    bool GetSaveInfo(cSaveInfo&, int) override { return false; }
    bool HasQuickSave() override { return false; }
    int GetLatestSlot() override { return -1; }
};

namespace {

cKernel* installed = nullptr;

}  // namespace

cKernel* cKernel::Instance()
{
    static impl instance;
    // The installed pointer is read on every call, so installing nullptr sends callers back to the
    // built-in object at once.
    return installed ? installed : &instance;
}

void cKernel::InstallForTest(cKernel* kernel)
{
    installed = kernel;
}
