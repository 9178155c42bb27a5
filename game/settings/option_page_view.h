#pragma once
#include "game/settings/option.h"
#include "game/settings/option_page.h"

// The "表示" page: text speeds and auto-mode waits, the message font and its decoration, screen
// mode and effects, the pointer and skip options, and a sample of the text typed at the chosen
// speeds, driven by two timers of the sheet while the page is open.
class cOptionPageView : public cOptionPage {
public:
    using cOptionPage::cOptionPage;

    static const platform::DialogTemplate& Template();

    // The page's controls.
    enum Control : int32_t {
        kUnreadSpeed = 1001,
        kReadSpeed = 1002,
        kUnreadSpeedLabel = 1003,
        kReadSpeedLabel = 1004,
        kCharWait = 1011,
        kPageWait = 1012,
        kCharWaitLabel = 1013,
        kPageWaitLabel = 1014,
        kFontList = 1021,
        kBold = 1022,
        kDecoration = 1023,
        kScreenMode = 1031,
        kEffects = 1032,
        kFirstOption = 1041,  // to 1046
        kSample = 1051,
    };

    bool OnInit() override;
    bool OnApply() override;
    // Speed and wait labels, and the sample's speeds.
    bool OnUpdate() override;
    bool OnCommand(int32_t id, int32_t code) override;
    bool OnNotify(int32_t, const platform::NotifyHeader&) override { return false; }
    // Stops the sample's timers.
    bool OnClose() override;

    // Every 30 ms: types both lines on from half a second after the last restart, and shows them.
    static void StepSample();
    // Every 3000 ms: both lines start over.
    static void RestartSample();

    static constexpr uint32_t kStepMs = 30;
    static constexpr uint32_t kRestartMs = 3000;
    // Typing starts this long after each restart.
    static constexpr uint32_t kTypingDelayMs = 500;
};

// The record the sample types by: its speeds and decoration follow the page's controls. It keeps
// the last previewed values until the page opens again.
extern cOption gOptionPreview;
