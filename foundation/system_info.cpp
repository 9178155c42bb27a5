/*
 * The four texts are gathered once, when Instance first builds its impl from platform queries and
 * a registry walk. The text getters return pointers into that one object. The memory figures skip
 * it and ask the platform or cDirectDraw on every call.
 */
#include "foundation/system_info.h"

#include "foundation/api_reg.h"
#include "foundation/direct_draw.h"
#include "platform/system/system_facts.h"

#include <cstring>
#include <string>

namespace {

// Registry names and value texts are at most this long, with their NUL.
constexpr uint32_t kNameBytes = 260;

// The first display class that has an adapter under "0000": its "DriverDesc".
std::string ReadDisplayAdapter()
{
    cAPI_Reg classes;
    if (!classes.Open(platform::kLocalMachine, "SYSTEM\\CurrentControlSet\\Control\\Class")) {
        return {};
    }
    // Walks the subkeys by index until EnumKey fails, which ends the search with "". Classes whose
    // "Class" value is not "Display", or that lack a "0000" subkey, are skipped.
    for (uint32_t index = 0;; ++index) {
        char name[kNameBytes] = {};
        uint32_t nameSize = sizeof name;
        if (!classes.EnumKey(index, name, nameSize)) {
            return {};
        }
        cAPI_Reg cls;
        char kind[kNameBytes] = {};
        // One byte short, so a value that fills the buffer still ends with the zeroed last byte
        // before strcmp reads it.
        uint32_t kindSize = sizeof kind - 1;
        if (!cls.OpenSubKey(classes, name) || !cls.QueryValue("Class", kind, kindSize) ||
            std::strcmp(kind, "Display") != 0) {
            continue;
        }
        cAPI_Reg adapter;
        if (!adapter.OpenSubKey(cls, "0000")) {
            continue;
        }
        // One byte short of the buffer, so the text always ends with a NUL.
        char description[kNameBytes] = {};
        uint32_t descriptionSize = sizeof description - 1;
        // Its result is not checked: the buffer starts zeroed, so a missing "DriverDesc" returns
        // "" for this first display class instead of trying the next one.
        adapter.QueryValue("DriverDesc", description, descriptionSize);
        return description;
    }
}

}  // namespace

class cSystemInfo::impl {
public:
    impl()
        : osName(platform::GetOsName()),
          osDetail(platform::GetKernelDetail()),
          directXVersion(platform::GetMediaStackVersions()),
          displayAdapter(ReadDisplayAdapter())
    {
    }

    std::string osName;
    std::string osDetail;
    std::string directXVersion;
    std::string displayAdapter;
};

const cSystemInfo::impl& cSystemInfo::Instance()
{
    static const impl instance;
    return instance;
}

const char* cSystemInfo::GetOSName()
{
    return Instance().osName.c_str();
}

const char* cSystemInfo::GetOSVersion()
{
    return Instance().osDetail.c_str();
}

const char* cSystemInfo::GetDirectXVersion()
{
    return Instance().directXVersion.c_str();
}

const char* cSystemInfo::GetDisplayAdapter()
{
    return Instance().displayAdapter.c_str();
}

uint64_t cSystemInfo::GetPhysicalMemory()
{
    return platform::GetPhysicalMemoryBytes();
}

uint64_t cSystemInfo::GetVideoMemory()
{
    return cDirectDraw::GetVideoMemory();
}
