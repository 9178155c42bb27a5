#include "platform/files/executable_file.h"

#include "platform/files/version_block.h"

#include "bounded_child.h"
#include "stand_in_program.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <elf.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <random>
#include <string>

namespace {

// The stand-in program's headers, read and written in place in its bytes.
ElfW(Ehdr)& Header(std::string& bytes)
{
    return *reinterpret_cast<ElfW(Ehdr)*>(bytes.data());
}

// The first entry of a header table whose type field holds type.
template <class Entry, class Type>
Entry& FirstOfType(std::string& bytes, uint64_t table, int count, Type Entry::*field, uint32_t type)
{
    auto* entries = reinterpret_cast<Entry*>(bytes.data() + table);
    for (int i = 0; i < count; ++i) {
        if (entries[i].*field == type) {
            return entries[i];
        }
    }
    ADD_FAILURE() << "the stand-in has no header of type " << type;
    return entries[0];
}

ElfW(Phdr)& Segment(std::string& bytes, uint32_t type)
{
    return FirstOfType(bytes, Header(bytes).e_phoff, Header(bytes).e_phnum, &ElfW(Phdr)::p_type, type);
}

ElfW(Shdr)& Section(std::string& bytes, uint32_t type)
{
    return FirstOfType(bytes, Header(bytes).e_shoff, Header(bytes).e_shnum, &ElfW(Shdr)::sh_type, type);
}

size_t VersionBlockEnd(const std::string& bytes)
{
    size_t offset = 0;
    EXPECT_TRUE(platform::FindVersionBlock(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), offset));
    return offset + platform::kVersionBlockSize;
}

struct Variant {
    const char* name;
    void (*change)(std::string& bytes);
    bool whole;
};

void PrintTo(const Variant& variant, std::ostream* out)
{
    *out << variant.name;
}

const Variant kVariants[] = {
    {"AsBuilt", [](std::string&) {}, true},
    {"WithBytesAfterIt", [](std::string& b) { b += "more"; }, true},
    {"Empty", [](std::string& b) { b.clear(); }, false},
    {"RandomBytes",
     [](std::string& b) {
         std::mt19937 random(53);
         for (char& c : b) {
             c = static_cast<char>(random());
         }
     },
     false},
    {"CutInItsHeader", [](std::string& b) { b.resize(sizeof(ElfW(Ehdr)) - 1); }, false},
    {"CutInItsProgramHeaders", [](std::string& b) { b.resize(Header(b).e_phoff + sizeof(ElfW(Phdr)) + 8); }, false},
    // A program cut short keeps its version block, so its version still shows.
    {"CutAfterItsVersionBlock", [](std::string& b) { b.resize(VersionBlockEnd(b)); }, false},
    {"CutBeforeItsSectionHeaders", [](std::string& b) { b.resize(Header(b).e_shoff); }, false},
    {"CutByItsLastByte", [](std::string& b) { b.pop_back(); }, false},
    {"ForAnotherProcessor",
     [](std::string& b) { Header(b).e_machine = Header(b).e_machine == EM_X86_64 ? EM_AARCH64 : EM_X86_64; }, false},
    {"OfAnotherClass",
     [](std::string& b) {
         auto& c = Header(b).e_ident[EI_CLASS];
         c = c == ELFCLASS64 ? ELFCLASS32 : ELFCLASS64;
     },
     false},
    {"OfAnotherByteOrder",
     [](std::string& b) {
         auto& d = Header(b).e_ident[EI_DATA];
         d = d == ELFDATA2LSB ? ELFDATA2MSB : ELFDATA2LSB;
     },
     false},
    {"AnObjectFile", [](std::string& b) { Header(b).e_type = ET_REL; }, false},
    {"ProgramHeadersPastItsEnd", [](std::string& b) { Header(b).e_phoff = b.size() - sizeof(ElfW(Phdr)) / 2; },
     false},
    {"SegmentPastItsEnd",
     [](std::string& b) {
         ElfW(Phdr)& load = Segment(b, PT_LOAD);
         load.p_filesz = b.size() - load.p_offset + 1;
     },
     false},
    {"SectionPastItsEnd", [](std::string& b) { Section(b, SHT_PROGBITS).sh_size = b.size(); }, false},
    // Bytes that are not there at all are no part of the file: a section that only takes memory.
    {"MemoryOnlySectionPastItsEnd", [](std::string& b) { Section(b, SHT_NOBITS).sh_size = b.size(); }, true},
    {"SectionHeadersPastItsEnd", [](std::string& b) { Header(b).e_shoff = b.size() - 8; }, false},
    // A count too large for the header stands in the first section header.
    {"SectionCountPastItsEnd",
     [](std::string& b) {
         Section(b, SHT_NULL).sh_size = 1u << 20;
         Header(b).e_shnum = 0;
     },
     false},
};

class WholeExecutable : public ::testing::TestWithParam<Variant> {};

TEST_P(WholeExecutable, IsToldFromAPartOrAnotherMachinesProgram)
{
    ASSERT_GT(StandInProgramBytes().size(), sizeof(ElfW(Ehdr)));
    TempFolder folder;
    std::string bytes = StandInProgramBytes();
    GetParam().change(bytes);
    folder.WriteUtf8("program", bytes);
    std::string why = "before";
    EXPECT_EQ(platform::IsWholeExecutable(folder.Engine("program"), why), GetParam().whole);
    EXPECT_EQ(why.empty(), GetParam().whole) << why;
}

INSTANTIATE_TEST_SUITE_P(Variants, WholeExecutable, ::testing::ValuesIn(kVariants),
                         [](const auto& info) { return std::string(info.param.name); });

// A pipe, a device and a folder are no program, and nothing waits on them; each check runs in a
// child process that is stopped when it has not answered in ten seconds.
TEST(WholeExecutableFile, OnlyARegularFileIsLookedAt)
{
    TempFolder folder;
    ASSERT_EQ(mkfifo(folder.Utf8("pipe").c_str(), 0600), 0);
    ASSERT_EQ(symlink("/dev/zero", folder.Utf8("device").c_str()), 0);
    ASSERT_EQ(mkdir(folder.Utf8("folder").c_str(), 0700), 0);
    for (const char* name : {"pipe", "device", "folder", "missing"}) {
        std::string why;
        EXPECT_EQ(RunBounded(10, [&] { return platform::IsWholeExecutable(folder.Engine(name), why); }),
                  ChildEnd::False)
            << name;
    }
}

}  // namespace
