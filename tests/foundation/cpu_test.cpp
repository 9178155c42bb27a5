/*
 * Tests cCPUID, which answers processor identification queries, and cCPU, which builds a record of
 * vendor, brand name, version and feature flags from those answers. Each has an impl that takes a
 * flag for whether the instruction exists, plus a raw query function. This lets FakeProcessor
 * supply the leaves and count every run. Query refuses a leaf above the highest of its range, as
 * reported by leaf 0 or 0x80000000, and writes only the outputs that are non-null.
 * FormatCpuVersion and TrimBrandName are tested directly, and then cCPU's static accessors are
 * checked on the real processor.
 */
#include "foundation/cpu.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

namespace {

// A processor described leaf by leaf; counts how often the instruction would have run.
struct FakeProcessor {
    std::map<uint32_t, CpuidRegisters> leaves;
    int executed = 0;

    cCPUID::impl::RawQuery Raw()
    {
        return [this](uint32_t leaf) {
            ++executed;
            auto it = leaves.find(leaf);
            // A leaf the fake does not know answers with all zeros.
            return it == leaves.end() ? CpuidRegisters{} : it->second;
        };
    }
};

// Four registers of text, in EAX, EBX, ECX, EDX order.
CpuidRegisters TextLeaf(const char* sixteen)
{
    CpuidRegisters r;
    // Four characters are copied into each register in memory order.
    std::memcpy(&r.eax, sixteen, 4);
    std::memcpy(&r.ebx, sixteen + 4, 4);
    std::memcpy(&r.ecx, sixteen + 8, 4);
    std::memcpy(&r.edx, sixteen + 12, 4);
    return r;
}

uint32_t Word(const char* four)
{
    uint32_t w;
    std::memcpy(&w, four, 4);
    return w;
}

TEST(CPUID, QueryRefusesLeavesAboveTheHighestOfTheirRange)
{
    struct Case {
        uint32_t leaf;
        bool answered;
    };
    const Case cases[] = {
        {0, true},           {2, true},           {5, false},          {0x7FFFFFFF, false},
        {0x80000000, true},  {0x80000004, true},  {0x80000005, false}, {0xFFFFFFFF, false},
    };
    FakeProcessor cpu;
    // A highest standard leaf of 2 and a highest extended leaf of 0x80000004 bound the cases
    // above.
    cpu.leaves[0] = {2, 0, 0, 0};
    cpu.leaves[0x80000000] = {0x80000004, 0, 0, 0};
    cpu.leaves[2] = {0x11, 0x22, 0x33, 0x44};
    cCPUID::impl cpuid(true, cpu.Raw());
    for (const Case& c : cases) {
        uint32_t out[4] = {0xDEAD, 0xDEAD, 0xDEAD, 0xDEAD};
        int before = cpu.executed;
        EXPECT_EQ(cpuid.Query(c.leaf, &out[0], &out[1], &out[2], &out[3]), c.answered) << "leaf " << c.leaf;
        // An answered leaf runs the raw query exactly once, and a refused one never runs it.
        EXPECT_EQ(cpu.executed - before, c.answered ? 1 : 0) << "leaf " << c.leaf;
        if (!c.answered) {
            for (uint32_t v : out) {
                EXPECT_EQ(v, 0xDEADu) << "leaf " << c.leaf << " wrote an output";
            }
        }
    }
    uint32_t ebx = 0, edx = 0;
    // Null outputs are skipped, so only EBX and EDX are filled.
    ASSERT_TRUE(cpuid.Query(2, nullptr, &ebx, nullptr, &edx));
    EXPECT_EQ(ebx, 0x22u);
    EXPECT_EQ(edx, 0x44u);
}

TEST(CPUID, WithoutTheInstructionNothingIsAnswered)
{
    FakeProcessor cpu;
    cpu.leaves[0] = {1, Word("Genu"), Word("ntel"), Word("ineI")};
    cpu.leaves[1] = {0x0F29, 0, 0, ~0u};
    // With false the raw query never runs, even for leaves the fake knows.
    cCPUID::impl cpuid(false, cpu.Raw());
    EXPECT_FALSE(cpuid.Query(0, nullptr, nullptr, nullptr, nullptr));
    EXPECT_FALSE(cpuid.Query(0x80000000, nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(cpu.executed, 0);

    // A record built on such a query object has every text empty and every flag false.
    cCPU::impl info(cpuid);
    EXPECT_EQ(info.vendor, "");
    EXPECT_EQ(info.name, "");
    EXPECT_EQ(info.version, "");
    EXPECT_FALSE(info.mmx || info.mmxExt || info.sse || info.sse2 || info.amd3DNow || info.amd3DNowExt);
}

TEST(CPU, VersionTextAddsExtendedFieldsOnlyAtFifteen)
{
    struct Case {
        uint32_t signature;
        const char* text;
    };
    const Case cases[] = {
        {0x00000F29, "15.2.9"},    // family 15, model 2, stepping 9, no extension
        {0x00020FB1, "15.11.1"},   // extended model 2 ignored: model is not 15
        {0x000006FD, "6.15.13"},   // model 15, extended model 0
        {0x000306FD, "6.18.13"},   // model 15 plus extended model 3
        {0x00A00F21, "25.2.1"},    // family 15 plus extended family 10
        {0x00A006A1, "6.10.1"},    // extended family ignored: family is not 15
        {0x0FFFFFFF, "270.30.15"}, // every field at its largest
    };
    // Family, model and stepping are the nibbles at bits 8, 4 and 0. The extended family (bits
    // 20-27) is added only when family is 15, and the extended model (bits 16-19) only when model
    // is 15. For example, 0x000306FD gives model 15+3=18.
    for (const Case& c : cases) {
        EXPECT_EQ(FormatCpuVersion(c.signature), c.text) << "signature " << std::hex << c.signature;
    }
}

TEST(CPU, BrandNameLosesOnlyItsLeadingSpaces)
{
    struct Case {
        const char* brand;
        const char* name;
    };
    // Only spaces are removed, and only at the start, so a tab or trailing spaces stay.
    const Case cases[] = {
        {"      Intel(R) Pentium(R) 4 CPU", "Intel(R) Pentium(R) 4 CPU"},
        {"AMD Athlon(tm) XP  ", "AMD Athlon(tm) XP  "},
        {"\tTab First", "\tTab First"},
        {"    ", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TrimBrandName(c.brand), c.name) << "brand '" << c.brand << "'";
    }
}

TEST(CPU, RecordIsFilledFromTheLeaves)
{
    FakeProcessor cpu;
    cpu.leaves[0] = {1, Word("Auth"), Word("cAMD"), Word("enti")};
    // Signature 0xF29, with EDX bits 23 and 26 set and bit 25 clear, which the checks below read
    // as MMX, SSE2 and no SSE.
    cpu.leaves[1] = {0x00000F29, 0, 0, (1u << 23) | (1u << 26)};
    cpu.leaves[0x80000000] = {0x80000004, 0, 0, 0};
    // Extended EDX bits 31 and 22 give 3DNow and the MMX extension, while bit 30 for the 3DNow
    // extension stays clear.
    cpu.leaves[0x80000001] = {0, 0, 0, (1u << 31) | (1u << 22)};
    // The brand is the 48 bytes of leaves 0x80000002 to 0x80000004 joined together, cut at the
    // first NUL, with its leading spaces trimmed.
    cpu.leaves[0x80000002] = TextLeaf("   Mobile AMD At");
    cpu.leaves[0x80000003] = TextLeaf("hlon(tm) XP-M 25");
    cpu.leaves[0x80000004] = TextLeaf("00+\0\0\0\0\0\0\0\0\0\0\0\0\0");
    cCPUID::impl cpuid(true, cpu.Raw());
    cCPU::impl info(cpuid);
    // The vendor is EBX, EDX, ECX of leaf 0 in that order.
    EXPECT_EQ(info.vendor, "AuthenticAMD");
    EXPECT_EQ(info.name, "Mobile AMD Athlon(tm) XP-M 2500+");
    EXPECT_EQ(info.version, "15.2.9");
    EXPECT_TRUE(info.mmx);
    EXPECT_FALSE(info.sse);
    EXPECT_TRUE(info.sse2);
    EXPECT_TRUE(info.mmxExt);
    EXPECT_TRUE(info.amd3DNow);
    EXPECT_FALSE(info.amd3DNowExt);
}

TEST(CPU, BrandFillingAllBytesIsTerminated)
{
    FakeProcessor cpu;
    cpu.leaves[0] = {1, 0, 0, 0};
    cpu.leaves[0x80000000] = {0x80000004, 0, 0, 0};
    cpu.leaves[0x80000002] = TextLeaf("ABCDEFGHIJKLMNOP");
    cpu.leaves[0x80000003] = TextLeaf("QRSTUVWXYZabcdef");
    cpu.leaves[0x80000004] = TextLeaf("ghijklmnopqrstuv");
    cCPUID::impl cpuid(true, cpu.Raw());
    // All 48 bytes are text with no NUL, yet the name ends exactly after them.
    EXPECT_EQ(cCPU::impl(cpuid).name, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuv");
}

TEST(CPU, MissingLeavesLeaveTheirFieldsEmpty)
{
    // Standard leaf 0 only, extended range up to 0x80000003: no signature, no complete brand.
    FakeProcessor cpu;
    // A highest standard leaf of 0 puts leaf 1 out of range, even though the fake has it, so the
    // version and standard flags stay empty.
    cpu.leaves[0] = {0, Word("Genu"), Word("ntel"), Word("ineI")};
    cpu.leaves[1] = {0x0F29, 0, 0, ~0u};
    // With the extended maximum at 0x80000003 the brand is incomplete and no name is produced, but
    // leaf 0x80000001 is still read.
    cpu.leaves[0x80000000] = {0x80000003, 0, 0, 0};
    cpu.leaves[0x80000001] = {0, 0, 0, 1u << 30};
    cpu.leaves[0x80000002] = TextLeaf("Some Brand Name ");
    cpu.leaves[0x80000003] = TextLeaf("and its middle  ");
    cCPUID::impl cpuid(true, cpu.Raw());
    cCPU::impl info(cpuid);
    EXPECT_EQ(info.vendor, "GenuineIntel");
    EXPECT_EQ(info.name, "");
    EXPECT_EQ(info.version, "");
    EXPECT_FALSE(info.mmx || info.sse || info.sse2);
    EXPECT_TRUE(info.amd3DNowExt);
    EXPECT_FALSE(info.mmxExt || info.amd3DNow);
}

TEST(CPU, RunningProcessorHasAVendorAndTheX8664Sets)
{
    // The vendor comes from three 4-byte registers, 12 characters.
    EXPECT_EQ(std::strlen(cCPU::GetVendor()), 12u);
    EXPECT_STRNE(cCPU::GetVersion(), "");
    // MMX, SSE and SSE2 are part of every x86-64 processor.
    EXPECT_TRUE(cCPU::HasMMX());
    EXPECT_TRUE(cCPU::HasSSE());
    EXPECT_TRUE(cCPU::HasSSE2());
    // Instance returns one shared object.
    EXPECT_EQ(&cCPU::Instance(), &cCPU::Instance());
}

}  // namespace
