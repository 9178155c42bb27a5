#include "game/msg_box.h"

// The message window is not built yet: nothing is drawn and no font is taken. The line length
// is the default metrics' one, which the layout needs before any metrics are set.
class cMsgBox::impl : public cMsgBox {
public:
    bool Draw(cScreen&) override { return false; }
    bool DrawButtons(cScreen&) override { return false; }
    void DrawWaitIcon(cScreen&) override {}
    void DrawSkipIcon(cScreen&) override {}
    void DrawAutoIcon(cScreen&) override {}
    void SetUpdateRegions(cScreen&) override {}
    void ResetButtons(bool) override {}
    void UpdateQuickLoadButton() override {}
    const char* HitSpot(const char*) override { return nullptr; }
    void SetName(const char*) override {}
    void ClearText() override {}
    void BeginRubyBase() override {}
    bool DrawChar(uint16_t) override { return false; }
    bool DrawRuby(const uint16_t*) override { return false; }
    bool SetFont(const char*, bool) override { return false; }
    bool SetMetrics(const MsgBoxMetrics&) override { return false; }
    int GetCharsPerLine() override { return MsgBoxMetrics().charsPerLine; }
};

namespace {

cMsgBox* installed = nullptr;

}  // namespace

cMsgBox* cMsgBox::Instance()
{
    if (installed) {
        return installed;
    }
    static impl instance;
    return &instance;
}

std::unique_ptr<cMsgBox> cMsgBox::CreateForTest()
{
    return std::make_unique<impl>();
}

void cMsgBox::InstallForTest(cMsgBox* box)
{
    installed = box;
}
