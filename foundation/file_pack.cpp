/*
 * Reads pack archives: a fixed header, then an index of names descrambled by one keystream that
 * runs on through all names, and later each entry's bytes on demand under a keystream of their
 * own. The impl keeps one record per mounted pack (priority, path, entries) and a case-insensitive
 * set of file names already tried. OpenAll mounts a folder's packs and then sorts them by
 * priority. Find walks that order with a binary search per pack, which relies on each index being
 * sorted by str_cmpi; the path and entry it returns feed ReadPackEntry.
 */
#include "foundation/file_pack.h"

#include "foundation/buf.h"
#include "foundation/coder.h"
#include "foundation/path.h"
#include "foundation/str_util.h"
#include "foundation/stream.h"
#include "platform/files/file_system.h"

#include <algorithm>
#include <cstring>
#include <set>

namespace {

uint32_t LittleEndian32(const uint8_t* bytes)
{
    // Built byte by byte, so the result does not depend on the host's byte order: bytes 01 02 00
    // 00 give 513.
    return uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 | uint32_t{bytes[3]} << 24;
}

// Reads the index through a window of the stream: one system read per window instead of five
// per entry. Never asks the stream for more than it still holds.
class cIndexReader {
public:
    explicit cIndexReader(cStream& stream) : stream(stream) {}

    bool Read(void* out, size_t n)
    {
        auto* to = static_cast<uint8_t*>(out);
        // A request larger than what is left in the window is served across refills, one piece per
        // window.
        while (n > 0) {
            if (at == window.size() && !Refill()) {
                return false;
            }
            size_t part = std::min(n, window.size() - at);
            std::memcpy(to, window.data() + at, part);
            at += part;
            to += part;
            n -= part;
        }
        return true;
    }

    bool ReadU8(uint8_t& value) { return Read(&value, 1); }

    bool ReadLE32(uint32_t& value)
    {
        uint8_t bytes[4] = {};
        if (!Read(bytes, sizeof bytes)) {
            return false;
        }
        value = LittleEndian32(bytes);
        return true;
    }

private:
    static constexpr uint32_t kWindowSize = 64 * 1024;

    bool Refill()
    {
        // The window never exceeds what the stream still holds; once nothing remains, n is 0 and
        // the read fails instead of asking for more.
        uint32_t n = std::min(kWindowSize, stream.GetRemaining());
        window.resize(n);
        at = 0;
        return n > 0 && stream.Read(window.data(), n);
    }

    cStream& stream;
    std::vector<uint8_t> window;
    // Read position inside window; at == window.size() means the window is used up.
    size_t at = 0;
};

}  // namespace

void XorKeystream(cEncodeMT& keystream, void* data, size_t n)
{
    auto* bytes = static_cast<uint8_t*>(data);
    for (size_t i = 0; i < n; ++i) {
        // Each call consumes exactly n keystream bytes, so descrambling a buffer in pieces gives
        // the same bytes as one pass.
        bytes[i] ^= keystream.NextByte();
    }
}

bool ReadPackHeader(cStream& stream, uint32_t& priority, uint32_t& count)
{
    uint8_t header[kPackHeaderSize] = {};
    static_assert(sizeof header == sizeof kPackSignature + 3 * sizeof(uint32_t));
    if (!stream.Read(header, sizeof header) ||
        std::memcmp(header, kPackSignature, sizeof kPackSignature) != 0 ||
        LittleEndian32(header + 8) != kPackVersion) {
        return false;
    }
    priority = LittleEndian32(header + 12);
    count = LittleEndian32(header + 16);
    // A header naming zero entries fails, so OpenPack never adds a pack from it.
    return count != 0;
}

bool ReadPackIndex(cStream& stream, uint32_t count, std::vector<cFilePack::cFileInfo>& entries)
{
    // A count the file cannot hold is damage: reserve no more than fits, and let the reads fail.
    uint32_t fits = stream.GetRemaining() / kPackMinEntrySize;
    entries.reserve(entries.size() + std::min(count, fits));
    cIndexReader reader(stream);
    // Created once before the loop: names must be descrambled in file order with one running
    // stream, and the offset and size bytes do not consume it.
    cEncodeMT keystream(kPackSeed);
    // 255 bytes is the most a one-byte length can ask for.
    char name[256];
    for (uint32_t i = 0; i < count; ++i) {
        cFilePack::cFileInfo entry;
        uint8_t length = 0;
        if (!reader.ReadU8(entry.key) || !reader.ReadU8(length) || length == 0 || !reader.Read(name, length)) {
            return false;
        }
        XorKeystream(keystream, name, length);
        // A descrambled NUL ends the name, as it would end a C string.
        entry.name.assign(name, strnlen(name, length));
        if (!reader.ReadLE32(entry.offset) || !reader.ReadLE32(entry.size)) {
            return false;
        }
        entries.push_back(std::move(entry));
    }
    return true;
}

bool ReadPackEntry(cBuf& out, const std::string& packPath, const cFilePack::cFileInfo& entry)
{
    platform::File file;
    if (!file.Open(packPath, platform::File::Mode::Read)) {
        return false;
    }
    // Offsets of 2 GiB and more are plain unsigned values; the end is summed in 64 bits.
    int64_t end = int64_t{entry.offset} + int64_t{entry.size};
    // Example: offset 0xF0000000 plus size 0x20000000 gives 0x110000000 in 64 bits, past the end
    // of any file smaller than that.
    if (end > file.GetSize() || file.Seek(entry.offset, platform::File::From::Start) < 0 ||
        !out.Allocate(entry.size) ||
        file.Read(out.GetData(), entry.size) != static_cast<int64_t>(entry.size)) {
        return false;
    }
    // Each keyed entry starts a fresh keystream, so entries descramble independently of each other
    // and of the names.
    if (entry.key != 0) {
        cEncodeMT keystream(PackDataSeed(entry.key));
        XorKeystream(keystream, out.GetData(), out.GetSize());
    }
    return true;
}

class cFilePack::impl : public cFilePack {
public:
    struct cPackData {
        uint32_t priority = 0;
        std::string path;
        std::vector<cFileInfo> entries;
    };

    explicit impl(std::string dataFolder) : dataFolder(std::move(dataFolder)) {}

    // A pack mounted here after OpenAll is not re-sorted; it is searched after all packs already
    // mounted.
    bool Open(const char* fileName) override { return OpenPack(JoinPath(dataFolder, fileName ? fileName : "")); }

    bool OpenAll() override
    {
        OpenFolder(dataFolder);
        // stable_sort keeps listing order among packs of equal priority, which decides which of
        // two same-named entries Find returns.
        std::stable_sort(packs.begin(), packs.end(),
                         [](const cPackData& a, const cPackData& b) { return a.priority > b.priority; });
        return true;
    }

    bool Finalize() override { return true; }

    bool Find(const char* name, std::string& packPath, cFileInfo& info) override
    {
        for (const cPackData& pack : packs) {
            // The first pack in this order that holds the name wins, so a higher priority shadows
            // a lower one.
            if (FindInPack(pack, name ? name : "", info)) {
                packPath = pack.path;
                return true;
            }
        }
        return false;
    }

private:
    bool OpenPack(const std::string& path)
    {
        // Recorded before the file is even opened: a pack that fails is never tried again.
        std::string fileName = GetFileNamePart(path);
        // The set compares with str_cmpi, so the same name in another case or folder counts as
        // already tried; an empty name skips this check.
        if (!fileName.empty() && !mounted.insert(fileName).second) {
            return true;
        }
        cStream stream(cStream::kOpenRead, path.c_str());
        uint32_t priority = 0;
        uint32_t count = 0;
        if (!ReadPackHeader(stream, priority, count)) {
            return false;
        }
        // Added before the index is read, so a damaged index still leaves the entries read up to
        // the damage searchable.
        cPackData& pack = packs.emplace_back();
        pack.priority = priority;
        pack.path = path;
        return ReadPackIndex(stream, count, pack.entries);
    }

    bool OpenFolder(const std::string& folder)
    {
        std::vector<std::string> names;
        if (!ListFiles(names, JoinPath(folder, "*.dat"), false)) {
            return false;
        }
        for (const std::string& name : names) {
            OpenPack(JoinPath(folder, name));
        }
        return true;
    }

    static bool FindInPack(const cPackData& pack, const char* name, cFileInfo& info)
    {
        std::string_view wanted = name[0] == '\\' ? name + 1 : name;
        // Set before the search, so on a miss info.name holds the looked-up name.
        info.name = wanted;
        auto byName = [](const cFileInfo& entry, std::string_view text) { return str_cmpi()(entry.name, text); };
        // The first entry not less than the name under str_cmpi; the check below rejects one that
        // sorts after it, so among duplicates the first is found.
        auto first = std::lower_bound(pack.entries.begin(), pack.entries.end(), wanted, byName);
        if (first == pack.entries.end() || str_cmpi()(wanted, first->name)) {
            return false;
        }
        info = *first;
        return true;
    }

    std::string dataFolder;
    std::vector<cPackData> packs;
    std::set<std::string, str_cmpi> mounted;
};

cFilePack& cFilePack::Instance()
{
    static impl instance(JoinPath(GetModuleDirectory(), "data"));
    return instance;
}

std::unique_ptr<cFilePack> cFilePack::Create(const std::string& dataFolder)
{
    // Each call gives a new, empty set that shares no packs or tried names with Instance.
    return std::make_unique<impl>(dataFolder);
}
