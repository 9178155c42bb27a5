#pragma once
#include "game/settings/option_page.h"

// The "操作" page: the commands of the space key, the right and wheel buttons, the wheel, the
// four pad buttons and the twelve function keys.
class cOptionPageOperate : public cOptionPage {
public:
    using cOptionPage::cOptionPage;

    static const platform::DialogTemplate& Template();

    bool OnInit() override;
    bool OnApply() override;
    bool OnUpdate() override { return true; }
    bool OnCommand(int32_t, int32_t) override { return false; }
    bool OnNotify(int32_t, const platform::NotifyHeader&) override { return false; }
};
