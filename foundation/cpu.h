#pragma once
#include <cstdint>
#include <functional>
#include <string>

// The processor as the system report shows it, read once through the CPUID instruction.

// What one CPUID leaf answers.
struct CpuidRegisters {
    uint32_t eax = 0;
    uint32_t ebx = 0;
    uint32_t ecx = 0;
    uint32_t edx = 0;
};

// CPUID that knows which leaves the processor offers.
class cCPUID {
public:
    class impl;
    static cCPUID& Instance();

    virtual ~cCPUID() = default;
    // False when CPUID is missing or the leaf lies above the highest leaf of its range
    // (standard, or extended from 0x80000000 up); nothing is written then. Null outputs are skipped.
    virtual bool Query(uint32_t leaf, uint32_t* eax, uint32_t* ebx, uint32_t* ecx, uint32_t* edx) = 0;
};

class cCPUID::impl : public cCPUID {
public:
    using RawQuery = std::function<CpuidRegisters(uint32_t leaf)>;

    // The processor this program runs on.
    impl();
    // A processor described by hand: whether CPUID exists and what each leaf answers.
    impl(bool available, RawQuery raw);

    bool Query(uint32_t leaf, uint32_t* eax, uint32_t* ebx, uint32_t* ecx, uint32_t* edx) override;

private:
    bool available;
    uint32_t highestStandardLeaf = 0;
    uint32_t highestExtendedLeaf = 0x80000000u;
    RawQuery raw;
};

class cCPU {
public:
    class impl;
    // Built from the running processor on first use; lives until the program exits.
    static impl& Instance();

    static const char* GetVendor();
    static const char* GetVersion();
    static const char* GetName();
    static bool HasMMX();
    static bool HasMMXExt();
    static bool HasSSE();
    static bool HasSSE2();
    static bool Has3DNow();
    static bool Has3DNowExt();
};

class cCPU::impl {
public:
    explicit impl(cCPUID& cpuid);

    std::string vendor;
    std::string version;  // "family.model.stepping"
    std::string name;
    bool mmx = false;
    bool mmxExt = false;
    bool sse = false;
    bool sse2 = false;
    bool amd3DNow = false;
    bool amd3DNowExt = false;
};

// "family.model.stepping" of a leaf 1 signature. The extended family counts only for family 15
// and the extended model only for model 15, added as they stand.
std::string FormatCpuVersion(uint32_t signature);

// The processor's brand string without its leading blanks.
std::string TrimBrandName(const char* brand);
