#include "platform/files/executable_file.h"

#include "platform/files/file_system.h"

#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <vector>

// The linker's name for the running program's own ELF header: what "this machine" means here.
extern const ElfW(Ehdr) __ehdr_start;

namespace platform {

namespace {

// The running program's class and byte order, which a program it accepts shares, so these are
// also the layouts in which that program's headers are read.
using Header = ElfW(Ehdr);
using ProgramHeader = ElfW(Phdr);
using SectionHeader = ElfW(Shdr);

bool Within(uint64_t offset, uint64_t length, uint64_t size)
{
    return offset <= size && length <= size - offset;
}

// Exactly n bytes at offset; false when a read fails or the file ends first (it shrank).
bool ReadExactly(int fd, void* buffer, size_t n, uint64_t offset)
{
    auto* at = static_cast<uint8_t*>(buffer);
    while (n > 0) {
        ssize_t got = pread(fd, at, n, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return false;
        }
        at += got;
        offset += static_cast<uint64_t>(got);
        n -= static_cast<size_t>(got);
    }
    return true;
}

// Hands each of count entries of a table at offset to look, a few at a time, so memory stays
// small whatever the count. False when a read fails or look says no.
template <class Entry, class Look>
bool EveryEntry(int fd, uint64_t offset, uint64_t count, Look look)
{
    constexpr uint64_t kBatch = 256;
    std::vector<Entry> entries;
    for (uint64_t done = 0; done < count;) {
        uint64_t n = std::min(kBatch, count - done);
        entries.resize(n);
        if (!ReadExactly(fd, entries.data(), n * sizeof(Entry), offset + done * sizeof(Entry))) {
            return false;
        }
        if (!std::all_of(entries.begin(), entries.end(), look)) {
            return false;
        }
        done += n;
    }
    return true;
}

bool Refuse(std::string& why, const char* reason)
{
    why = reason;
    return false;
}

bool CheckExecutable(int fd, uint64_t size, std::string& why)
{
    Header header;
    if (size < sizeof header || !ReadExactly(fd, &header, sizeof header, 0) ||
        std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0) {
        return Refuse(why, "it is no ELF file");
    }
    const Header& own = __ehdr_start;
    if (header.e_ident[EI_CLASS] != own.e_ident[EI_CLASS] || header.e_ident[EI_DATA] != own.e_ident[EI_DATA] ||
        header.e_machine != own.e_machine) {
        return Refuse(why, "it is a program for another kind of machine");
    }
    if (header.e_ident[EI_VERSION] != EV_CURRENT || header.e_version != EV_CURRENT ||
        header.e_ehsize != sizeof(Header)) {
        return Refuse(why, "its ELF header is malformed");
    }
    if (header.e_type != ET_EXEC && header.e_type != ET_DYN) {
        return Refuse(why, "it is no executable");
    }
    uint64_t segments = header.e_phnum;
    uint64_t sections = header.e_shnum;
    if (header.e_shoff != 0) {
        if (header.e_shentsize != sizeof(SectionHeader)) {
            return Refuse(why, "its section headers are malformed");
        }
        if (!Within(header.e_shoff, sizeof(SectionHeader), size)) {
            return Refuse(why, "it is cut short: its section headers lie beyond its end");
        }
        // Counts too large for the header are kept in the first section header.
        if (sections == 0 || segments == PN_XNUM) {
            SectionHeader first;
            if (!ReadExactly(fd, &first, sizeof first, header.e_shoff)) {
                return Refuse(why, "it cannot be read");
            }
            sections = sections == 0 ? first.sh_size : sections;
            segments = segments == PN_XNUM ? first.sh_info : segments;
        }
        if (sections > size / sizeof(SectionHeader) ||
            !Within(header.e_shoff, sections * sizeof(SectionHeader), size)) {
            return Refuse(why, "it is cut short: its section headers lie beyond its end");
        }
    }
    if (header.e_phentsize != sizeof(ProgramHeader) || segments == 0 || segments == PN_XNUM) {
        return Refuse(why, "it has no program headers to start it by");
    }
    if (!Within(header.e_phoff, segments * sizeof(ProgramHeader), size)) {
        return Refuse(why, "it is cut short: its program headers lie beyond its end");
    }
    why = "it is cut short: a segment lies beyond its end";
    if (!EveryEntry<ProgramHeader>(fd, header.e_phoff, segments, [&](const ProgramHeader& segment) {
            return Within(segment.p_offset, segment.p_filesz, size);
        })) {
        return false;
    }
    why = "it is cut short: a section lies beyond its end";
    if (header.e_shoff != 0 && !EveryEntry<SectionHeader>(fd, header.e_shoff, sections, [&](const SectionHeader& s) {
            return s.sh_type == SHT_NULL || s.sh_type == SHT_NOBITS || Within(s.sh_offset, s.sh_size, size);
        })) {
        return false;
    }
    why.clear();
    return true;
}

}  // namespace

bool IsWholeExecutable(std::string_view enginePath, std::string& why)
{
    std::string path;
    struct stat info;
    int fd = -1;
    if (enginePath.empty() || !TranslatePath(enginePath, path) || (fd = OpenRegularFile(path, O_RDONLY, &info)) < 0) {
        return Refuse(why, "it is no regular file that can be read");
    }
    bool whole = CheckExecutable(fd, static_cast<uint64_t>(info.st_size), why);
    close(fd);
    return whole;
}

}  // namespace platform
