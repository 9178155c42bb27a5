#include "data_file.h"
#include "foundation/expression.h"
#include "game/kernel/kernel.h"
#include "game/script/script.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// Every command and message succeeds and every expression is its plain value, so the flow words
// decide where the script goes. A choice cannot be offered (no window to offer it in).
class FuzzKernel final : public cKernel {
public:
    bool Command(const char*, const char*) override { return true; }
    bool Message(const char*, const char*, const char*, bool) override { return true; }
    int Select(const std::vector<std::string>&, const char*) override { return -1; }
    bool SetValue(const char*, int) override { return true; }
    int Evaluate(const char* expression) override
    {
        int value = 0;
        return EvalExpression(value, expression, nullptr) ? value : 0;
    }
    void MarkSeen(const char*) override {}
    bool Save(int) override { return false; }
    bool Load(int) override { return false; }
    bool SaveToFile(const char*) override { return false; }
    bool LoadFromFile(const char*) override { return false; }
    bool GetSaveInfo(cSaveInfo&, int) override { return false; }
    bool HasQuickSave() override { return false; }
    int GetLatestSlot() override { return -1; }
};

constexpr int kStepLimit = 300;

}  // namespace

// The bytes are the script "main.txt", run from its first line for a bounded number of steps;
// it may call and jump into itself.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FuzzKernel kernel;
    static const std::string path = ProgramFolder() + "/data/script/main.txt";
    cKernel::InstallForTest(&kernel);
    if (!WriteInput(path, data, size)) {
        return 0;
    }
    cScript* script = cScript::Instance();
    if (script->Start("main.txt")) {
        for (int step = 0; step < kStepLimit && script->Step(); ++step) {
        }
    }
    script->Stop();
    return 0;
}
