#include "foundation/cpu.h"

#include <cpuid.h>

#include <cstdio>
#include <cstring>
#include <utility>

namespace {

CpuidRegisters ExecuteCpuid(uint32_t leaf)
{
    CpuidRegisters r;
    __cpuid(leaf, r.eax, r.ebx, r.ecx, r.edx);
    return r;
}

constexpr uint32_t kExtendedLeaves = 0x80000000u;

}  // namespace

// Every x86-64 processor has CPUID, so the flag-toggling probe is not needed.
cCPUID::impl::impl() : impl(true, ExecuteCpuid) {}

cCPUID::impl::impl(bool available, RawQuery raw) : available(available), raw(std::move(raw))
{
    Query(0, &highestStandardLeaf, nullptr, nullptr, nullptr);
    Query(kExtendedLeaves, &highestExtendedLeaf, nullptr, nullptr, nullptr);
}

bool cCPUID::impl::Query(uint32_t leaf, uint32_t* eax, uint32_t* ebx, uint32_t* ecx, uint32_t* edx)
{
    if (!available) {
        return false;
    }
    uint32_t highest = leaf >= kExtendedLeaves ? highestExtendedLeaf : highestStandardLeaf;
    if (leaf > highest) {
        return false;
    }
    CpuidRegisters r = raw(leaf);
    if (eax) {
        *eax = r.eax;
    }
    if (ebx) {
        *ebx = r.ebx;
    }
    if (ecx) {
        *ecx = r.ecx;
    }
    if (edx) {
        *edx = r.edx;
    }
    return true;
}

cCPUID& cCPUID::Instance()
{
    static impl instance;
    return instance;
}

std::string FormatCpuVersion(uint32_t signature)
{
    unsigned family = (signature >> 8) & 0xF;
    unsigned model = (signature >> 4) & 0xF;
    unsigned stepping = signature & 0xF;
    if (family == 15) {
        family += (signature >> 20) & 0xFF;
    }
    if (model == 15) {
        model += (signature >> 16) & 0xF;
    }
    char text[32];
    std::snprintf(text, sizeof(text), "%u.%u.%u", family, model, stepping);
    return text;
}

std::string TrimBrandName(const char* brand)
{
    while (*brand == ' ') {
        ++brand;
    }
    return brand;
}

// The system-type shortcut for 386 and 486 processors has no case here: none of them runs this
// program. SSE and SSE2 are part of x86-64, so the flags CPUID reports need no trial instruction.
cCPU::impl::impl(cCPUID& cpuid)
{
    uint32_t regs[4];
    if (cpuid.Query(0, nullptr, &regs[0], &regs[2], &regs[1])) {
        // Vendor bytes come in EBX, EDX, ECX order.
        char text[13] = {};
        std::memcpy(text, regs, 12);
        vendor = text;
    }

    // 48 brand bytes; the two spare zero bytes terminate a brand that fills all of them.
    char brand[50] = {};
    bool complete = true;
    for (uint32_t i = 0; i < 3 && complete; ++i) {
        complete = cpuid.Query(0x80000002u + i, &regs[0], &regs[1], &regs[2], &regs[3]);
        if (complete) {
            std::memcpy(brand + 16 * i, regs, 16);
        }
    }
    if (complete) {
        name = TrimBrandName(brand);
    }

    uint32_t edx = 0;
    if (cpuid.Query(0x80000001u, nullptr, nullptr, nullptr, &edx)) {
        mmxExt = (edx >> 22) & 1;
        amd3DNow = (edx >> 31) & 1;
        amd3DNowExt = (edx >> 30) & 1;
    }
    uint32_t signature = 0;
    if (cpuid.Query(1, &signature, nullptr, nullptr, &edx)) {
        mmx = (edx >> 23) & 1;
        sse = (edx >> 25) & 1;
        sse2 = (edx >> 26) & 1;
        version = FormatCpuVersion(signature);
    }
}

cCPU::impl& cCPU::Instance()
{
    static impl instance(cCPUID::Instance());
    return instance;
}

const char* cCPU::GetVendor() { return Instance().vendor.c_str(); }
const char* cCPU::GetVersion() { return Instance().version.c_str(); }
const char* cCPU::GetName() { return Instance().name.c_str(); }
bool cCPU::HasMMX() { return Instance().mmx; }
bool cCPU::HasMMXExt() { return Instance().mmxExt; }
bool cCPU::HasSSE() { return Instance().sse; }
bool cCPU::HasSSE2() { return Instance().sse2; }
bool cCPU::Has3DNow() { return Instance().amd3DNow; }
bool cCPU::Has3DNowExt() { return Instance().amd3DNowExt; }
