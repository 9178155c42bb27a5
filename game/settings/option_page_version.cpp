/*
 * Fills the version page's labels once, in OnInit, from the system object, the program's version
 * resource, system information and the processor probe. It also enables the labels of the
 * processor features that are present. The two buttons read the labels back through ReadReport and
 * format them with MakeSystemReport. They then either copy the text to the clipboard or write it
 * to the report file and open that. The report carries whatever the labels show, while the feature
 * flags are probed afresh.
 */
#include "game/settings/option_page_version.h"

#include "foundation/api_file.h"
#include "foundation/api_version.h"
#include "foundation/cpu.h"
#include "foundation/str_util.h"
#include "foundation/system.h"
#include "foundation/system_info.h"
#include "platform/system/clipboard.h"
#include "platform/system/shell.h"

namespace {

using platform::ControlKind;
using platform::DialogControl;
using platform::kControlDisabled;
using platform::kControlRightAligned;
using platform::kNoControlId;
using enum cOptionPageVersion::Control;

// Captions are right-aligned one-line labels.
#define CAPTION(text, x, y, width) {ControlKind::Label, kNoControlId, text, x, y, width, 8, kControlRightAligned}
// Value labels start as "..." until OnInit replaces their text.
#define VALUE(id, x, y, width, height) {ControlKind::Label, id, "...", x, y, width, height}
// Feature labels start disabled, so a feature appears enabled only once OnInit finds it present.
#define FEATURE(id, text, x, y, width) {ControlKind::Label, id, text, x, y, width, 8, kControlDisabled}

// Feature labels 4021 to 4026 must follow CpuFeatures' order, since OnInit enables kFirstFeature
// plus each index.
const DialogControl kControls[] = {
    {ControlKind::GroupBox, kNoControlId, "製品情報:", 5, 10, 130, 160},
    CAPTION("作品名:", 10, 30, 30),
    CAPTION("製作元:", 10, 50, 30),
    VALUE(kName, 45, 30, 85, 8),
    VALUE(kVendor, 45, 50, 85, 8),
    CAPTION("バージョン:", 10, 70, 45),
    CAPTION("リリース:", 10, 90, 45),
    VALUE(kVersion, 60, 70, 60, 8),
    VALUE(kRelease, 60, 90, 60, 8),
    CAPTION("システム:", 10, 130, 45),
    CAPTION("ビルド:", 10, 150, 45),
    VALUE(kProductVersion, 60, 130, 60, 8),
    VALUE(kFileVersion, 60, 150, 60, 8),
    {ControlKind::GroupBox, kNoControlId, "システム情報", 140, 10, 160, 200},
    CAPTION("Windows:", 145, 30, 40),
    CAPTION("DirectX:", 145, 60, 40),
    CAPTION("RAM:", 145, 80, 40),
    CAPTION("VRAM:", 145, 100, 40),
    CAPTION("Video:", 145, 120, 40),
    VALUE(kOsName, 190, 30, 105, 8),
    VALUE(kOsVersion, 190, 40, 105, 8),
    VALUE(kMediaVersions, 190, 60, 105, 8),
    VALUE(kMemory, 190, 80, 105, 8),
    VALUE(kVideoMemory, 190, 100, 105, 8),
    VALUE(kAdapter, 190, 120, 105, 20),
    CAPTION("CPU:", 145, 140, 40),
    VALUE(kCpuVendor, 190, 140, 105, 8),
    VALUE(kCpuName, 190, 150, 105, 20),
    CAPTION("CPU+:", 145, 170, 40),
    FEATURE(4021, "MMX", 190, 170, 20),
    FEATURE(4022, "MMX+", 190, 180, 55),
    FEATURE(4023, "SSE", 210, 170, 20),
    FEATURE(4024, "SSE2", 210, 180, 20),
    FEATURE(4025, "3DNow!", 230, 170, 55),
    FEATURE(4026, "E3DNow!", 230, 180, 55),
    {ControlKind::Button, kCopyButton, "クリップボードにコピー", 5, 175, 120, 15},
    {ControlKind::Button, kShowButton, "テキストで表示", 5, 195, 120, 15},
};

#undef CAPTION
#undef VALUE
#undef FEATURE

// An entry that cannot be read gives an empty string rather than a partly filled value.
std::string VersionString(const cAPI_Version& version, const char* name)
{
    std::string value;
    return version.GetString(value, name) ? value : std::string();
}

// The processor's features in the order of their labels.
decltype(cSystemReport::features) CpuFeatures()
{
    // The order matches labels 4021 to 4026: MMX, MMX+, SSE, SSE2, 3DNow!, E3DNow!; index 3 (SSE2)
    // therefore enables 4024.
    return {cCPU::HasMMX(), cCPU::HasMMXExt(), cCPU::HasSSE(), cCPU::HasSSE2(), cCPU::Has3DNow(), cCPU::Has3DNowExt()};
}

// The report as "version.txt" through a temporary file; true when the file now stands.
bool WriteReportFile(const std::string& report)
{
    cAPI_File file;
    // Because of &&, Write is skipped when Create fails.
    const bool written = file.Create(cOptionPageVersion::kReportFile) &&
                         file.Write(report.data(), static_cast<uint32_t>(report.size()));
    // Close runs whatever happened before it, so a failed write still closes the file; success
    // needs both the write and the close.
    return file.Close() && written;
}

}  // namespace

const platform::DialogTemplate& cOptionPageVersion::Template()
{
    static const platform::DialogTemplate dialog = OptionPageTemplate("バージョン情報", 150, 70, kControls);
    return dialog;
}

bool cOptionPageVersion::OnInit()
{
    cSystem& system = cSystem::Instance();
    SetText(kName, system.GetName());
    SetText(kVendor, system.GetVendor());
    SetText(kVersion, system.GetVersion());
    SetText(kRelease, system.GetRelease());
    cAPI_Version version;
    version.Load(nullptr);
    SetText(kProductVersion, VersionString(version, "ProductVersion").c_str());
    SetText(kFileVersion, VersionString(version, "FileVersion").c_str());
    SetText(kOsName, cSystemInfo::GetOSName());
    SetText(kOsVersion, cSystemInfo::GetOSVersion());
    SetText(kMediaVersions, cSystemInfo::GetDirectXVersion());
    SetText(kMemory, FormatByteSize(cSystemInfo::GetPhysicalMemory()).c_str());
    SetText(kVideoMemory, FormatByteSize(cSystemInfo::GetVideoMemory()).c_str());
    SetText(kAdapter, cSystemInfo::GetDisplayAdapter());
    // Shown as the vendor followed by the processor version in parentheses.
    SetText(kCpuVendor, StrFormat("%s (%s)", cCPU::GetVendor(), cCPU::GetVersion()).c_str());
    SetText(kCpuName, cCPU::GetName());
    const auto features = CpuFeatures();
    for (size_t i = 0; i < features.size(); ++i) {
        // A feature the processor has is enabled; one it lacks stays disabled, as the template
        // created it.
        EnableControl(kFirstFeature + static_cast<int32_t>(i), features[i]);
    }
    return true;
}

cSystemReport cOptionPageVersion::ReadReport()
{
    cSystemReport report;
    report.name = GetText(kName);
    report.vendor = GetText(kVendor);
    report.version = GetText(kVersion);
    report.release = GetText(kRelease);
    report.productVersion = GetText(kProductVersion);
    report.fileVersion = GetText(kFileVersion);
    report.osName = GetText(kOsName);
    report.osVersion = GetText(kOsVersion);
    report.mediaVersions = GetText(kMediaVersions);
    report.memory = GetText(kMemory);
    report.videoMemory = GetText(kVideoMemory);
    report.adapter = GetText(kAdapter);
    report.cpuVendor = GetText(kCpuVendor);
    report.cpuName = GetText(kCpuName);
    // The features are probed again rather than read from the labels' enabled state.
    report.features = CpuFeatures();
    return report;
}

bool cOptionPageVersion::OnCommand(int32_t id, int32_t)
{
    if (id != kCopyButton && id != kShowButton) {
        return false;
    }
    // Built only for the two buttons, and afresh on each click, so it reflects the labels at that
    // moment.
    const std::string report = MakeSystemReport(ReadReport());
    if (id == kCopyButton) {
        platform::SetClipboardText(report.c_str());
    } else if (WriteReportFile(report)) {
        platform::OpenDocument(kReportFile);
    }
    return false;
}
