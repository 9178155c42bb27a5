#pragma once
#include "game/settings/option_page.h"
#include "game/settings/system_report.h"

// The "バージョン情報" page: the product, the program's version block, the system and the
// processor; two buttons put the same facts on the clipboard or into "version.txt" in the
// current folder, which the desktop then opens.
class cOptionPageVersion : public cOptionPage {
public:
    using cOptionPage::cOptionPage;

    static const platform::DialogTemplate& Template();

    // The page's controls.
    enum Control : int32_t {
        kName = 4001,
        kVendor = 4002,
        kVersion = 4003,
        kRelease = 4004,
        kProductVersion = 4005,
        kFileVersion = 4006,
        kOsName = 4011,
        kOsVersion = 4012,
        kMediaVersions = 4013,
        kMemory = 4014,
        kVideoMemory = 4015,
        kAdapter = 4016,
        kCpuVendor = 4017,
        kCpuName = 4018,
        kFirstFeature = 4021,  // to 4026
        kCopyButton = 4031,
        kShowButton = 4032,
    };

    bool OnInit() override;
    bool OnApply() override { return true; }
    bool OnUpdate() override { return false; }
    // Never marks the page changed.
    bool OnCommand(int32_t id, int32_t code) override;
    bool OnNotify(int32_t, const platform::NotifyHeader&) override { return false; }

    // The report's texts as the labels show them now, with the processor's own features.
    cSystemReport ReadReport();
    static constexpr const char* kReportFile = "version.txt";
};
