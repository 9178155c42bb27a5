/*
 * Provides the view kernel through Instance, which hands out one function-local object of the
 * implementation class below. Callers reach every loop, command and mode query through that
 * pointer, and each answer is a fixed failure or empty value whatever the arguments.
 */
#include "game/kernel_view.h"

// The view kernel is not built yet: no loop runs, every command fails, no mode is on.
class cKernelView::impl : public cKernelView {
public:
    bool RunMessage() override { return false; }
    // -1 stands for no choice made: the three choice loops answer with it for any list, empty or
    // not.
    int RunSelect(const std::vector<std::string>&) override { return -1; }
    int RunMap(const std::vector<std::string>&) override { return -1; }
    int RunMenu(const std::vector<std::string>&, const char*) override { return -1; }
    bool IsSkip() override { return false; }
    bool IsAuto() override { return false; }
    void ClearSkipAuto() override {}
    bool CmdImage(int, const char*) override { return false; }
    bool ClearLayers(const char*) override { return false; }
    bool CmdWipe(const char*) override { return false; }
    bool CmdFont(const char*) override { return false; }
    bool CmdFilter(const char*) override { return false; }
    bool CmdWait(const char*) override { return false; }
    bool CmdFade(const char*) override { return false; }
    bool CmdShake(const char*) override { return false; }
    bool CmdMovie(const char*) override { return false; }
    bool CmdAnime(const char*) override { return false; }
    bool CmdSystem(const char*) override { return false; }
    bool CmdMeter(const char*) override { return false; }
    bool MakeThumbnail(cSaveInfo&) override { return false; }
    void Serialize(cSave&, bool) override {}
};

cKernelView* cKernelView::Instance()
{
    // Built on the first call, once even under concurrent first calls by the language's rule for
    // local statics, and destroyed at exit.
    static impl instance;
    return &instance;
}
