/*
 * Builds the version page's system report. FormatByteSize turns a byte count into a number with a
 * unit letter. MakeSystemReport joins the report's fields under fixed captions, one CRLF-ended
 * line each, with the processor's features appended by name. A static_assert ties the feature
 * names to the struct's array, so neither can grow alone.
 */
#include "game/settings/system_report.h"

#include "foundation/str_util.h"

#include <iterator>

std::string FormatByteSize(uint64_t bytes)
{
    static constexpr char kUnits[] = "KMGTPEZY";
    static constexpr uint64_t kShiftAt = 1024000;
    int unit = 0;
    // Example: 2000000 is at least 1024000, so it shifts once to 1953 with unit index 1, 'M', and
    // 1953 / 1024 prints 1.91 MB.
    while (bytes >= kShiftAt) {
        bytes >>= 10;
        ++unit;
    }
    // The last division is done in double, so values below 1024000 keep unit 'K': 512 bytes read
    // 0.50 KB.
    return StrFormat("%.2lf %cB", static_cast<double>(bytes) * (1.0 / 1024), kUnits[unit]);
}

std::string MakeSystemReport(const cSystemReport& report)
{
    // The captions' inner spaces are ideographic ones, which keep the colons in one column.
    std::string text;
    auto line = [&text](const std::string& content) { text += content + "\r\n"; };
    line("製品情報");
    line("製品名　　　: " + report.name);
    line("製作元　　　: " + report.vendor);
    line("バージョン　: " + report.version);
    line("リリース　　: " + report.release);
    line("システム　　: " + report.productVersion + "(" + report.fileVersion + ")");
    line("");
    line("システム情報");
    line("OS名　　　　: " + report.osName);
    line("OSバージョン: " + report.osVersion);
    line("DirectX 　　: " + report.mediaVersions);
    line("メモリ　　　: " + report.memory);
    line("VRAMの容量　: " + report.videoMemory);
    line("ビデオボード: " + report.adapter);
    line("CPUベンダー : " + report.cpuVendor);
    line("CPU名　　　 : " + report.cpuName);
    std::string features = "CPUの機能 　:";
    static constexpr const char* kFeatureNames[] = {" MMX", " MMX+", " SSE", " SSE2", " 3DNow", " 3DNow!+"};
    static_assert(std::size(kFeatureNames) == std::tuple_size_v<decltype(report.features)>);
    // Each set flag adds its name with a leading space; with none set, the line ends at the colon.
    for (size_t i = 0; i < report.features.size(); ++i) {
        if (report.features[i]) {
            features += kFeatureNames[i];
        }
    }
    line(features);
    return text;
}
