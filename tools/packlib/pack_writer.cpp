/*
 * Collects named entries, from memory or from files on disk, and serialises them into a pack. Plan
 * checks names, sorts entries case-insensitively, rejects names that differ only in case, takes
 * each size and checks the total against 32 bits. AppendIndex writes the header and an index whose
 * names are scrambled by one running keystream. Build then appends each entry's bytes in the same
 * sorted order, scrambled per entry unless its key is 0, and Write saves the result only if the
 * whole build succeeded.
 */
#include "tools/packlib/pack_writer.h"

#include "foundation/coder.h"
#include "foundation/file_pack.h"
#include "foundation/str_util.h"
#include "platform/files/file_system.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// Folder links can loop; no game folder is nested this deep.
constexpr int kMaxFolderDepth = 64;

void AppendLE32(std::vector<uint8_t>& out, uint32_t value)
{
    // Least significant byte first.
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<uint8_t>(value >> shift));
    }
}

bool ReadSource(const std::string& path, std::vector<uint8_t>& out, std::string& error)
{
    platform::File file;
    int64_t size = file.Open(path, platform::File::Mode::Read) ? file.GetSize() : -1;
    if (size < 0) {
        error = "cannot read " + path;
        return false;
    }
    out.resize(static_cast<size_t>(size));
    // A short read fails too, so out never holds a partly filled buffer on success.
    if (file.Read(out.data(), out.size()) != size) {
        error = "cannot read " + path;
        return false;
    }
    return true;
}

bool AddFolderAt(cPackWriter& writer, const std::string& folder, const std::string& prefix, bool plain,
                 int depth, std::string& error)
{
    if (depth > kMaxFolderDepth) {
        error = "folders nested too deep at " + folder;
        return false;
    }
    std::vector<platform::DirectoryEntry> found;
    if (!platform::ListDirectory(folder, found)) {
        error = "cannot list " + folder;
        return false;
    }
    for (const platform::DirectoryEntry& entry : found) {
        // Disk paths and entry names both use backslashes; nested entries get the folder names as
        // a prefix.
        std::string path = folder + "\\" + entry.name;
        std::string name = prefix + entry.name;
        if (entry.isDirectory) {
            if (!AddFolderAt(writer, path, name + "\\", plain, depth + 1, error)) {
                return false;
            }
        } else {
            // Files are only recorded here; their bytes are read at build time.
            writer.AddFile(name, path, plain ? 0 : cPackWriter::KeyFor(name));
        }
    }
    return true;
}

bool SameName(const std::string& a, const std::string& b)
{
    // Two names match when the case-insensitive ordering puts neither before the other.
    return !str_cmpi()(a, b) && !str_cmpi()(b, a);
}

}  // namespace

void cPackWriter::AddData(std::string name, std::vector<uint8_t> data, uint8_t key)
{
    // An entry with an empty source is taken from data.
    entries.push_back({std::move(name), key, std::move(data), {}});
}

void cPackWriter::AddFile(std::string name, std::string source, uint8_t key)
{
    // The data stays empty; Plan and StoredBytes read from source whenever it is non-empty.
    entries.push_back({std::move(name), key, {}, std::move(source)});
}

bool cPackWriter::AddFolder(const std::string& folder, bool plain, std::string& error)
{
    return AddFolderAt(*this, folder, "", plain, 0, error);
}

uint8_t cPackWriter::KeyFor(const std::string& name)
{
    uint32_t hash = 2166136261u;  // FNV-1a
    for (unsigned char c : name) {
        hash = (hash ^ c) * 16777619u;
    }
    // FNV-1a folded into 1..255, never 0, since 0 means unscrambled. It is computed on the exact
    // bytes, so names differing in case get different keys.
    return static_cast<uint8_t>(1 + hash % 255);
}

bool cPackWriter::Plan(cLayout& layout, std::string& error) const
{
    layout.order.clear();
    layout.sizes.clear();
    for (const cEntry& entry : entries) {
        // The length must fit the single length byte AppendIndex writes.
        if (entry.name.empty() || entry.name.size() > 255 || entry.name.find('\0') != std::string::npos) {
            error = "unusable entry name \"" + entry.name + "\"";
            return false;
        }
        // The layout holds pointers into entries, so entries must not change between Plan and the
        // use of the layout.
        layout.order.push_back(&entry);
    }
    std::stable_sort(layout.order.begin(), layout.order.end(),
                     [](const cEntry* a, const cEntry* b) { return str_cmpi()(a->name, b->name); });
    uint64_t end = kPackHeaderSize;
    for (size_t i = 0; i < layout.order.size(); ++i) {
        const cEntry& entry = *layout.order[i];
        // After sorting, names equal apart from case are adjacent, so one neighbour check finds
        // every such pair.
        if (i > 0 && SameName(layout.order[i - 1]->name, entry.name)) {
            error = "names differ only in case: \"" + layout.order[i - 1]->name + "\" and \"" + entry.name + "\"";
            return false;
        }
        // Each index record holds a key byte, a length byte, the name, an offset and a size.
        end += kPackMinEntrySize - 1 + entry.name.size();
        uint64_t size = entry.data.size();
        if (!entry.source.empty()) {
            platform::File file;
            int64_t fileSize = file.Open(entry.source, platform::File::Mode::Read) ? file.GetSize() : -1;
            if (fileSize < 0) {
                error = "cannot read " + entry.source;
                return false;
            }
            // The size is taken now; StoredBytes rejects the file if it has changed by the time it
            // is read.
            size = static_cast<uint64_t>(fileSize);
        }
        layout.sizes.push_back(size);
    }
    for (uint64_t size : layout.sizes) {
        end += size;
    }
    // Checked on the full end of the pack, so every offset and size written by AppendIndex fits 32
    // bits.
    if (end > UINT32_MAX) {
        error = "the pack would pass 4 GiB";
        return false;
    }
    return true;
}

void cPackWriter::AppendIndex(const cLayout& layout, std::vector<uint8_t>& out) const
{
    out.insert(out.end(), kPackSignature, kPackSignature + sizeof kPackSignature);
    AppendLE32(out, kPackVersion);
    AppendLE32(out, priority);
    AppendLE32(out, static_cast<uint32_t>(layout.order.size()));
    // Data starts right after the index, so the first offset is the index's end.
    uint64_t offset = kPackHeaderSize;
    for (const cEntry* entry : layout.order) {
        offset += kPackMinEntrySize - 1 + entry->name.size();
    }
    // One keystream runs across all names in sorted order, so each name's scrambling depends on
    // the names before it; the key and length bytes stay plain.
    cEncodeMT keystream(kPackSeed);
    for (size_t i = 0; i < layout.order.size(); ++i) {
        const cEntry& entry = *layout.order[i];
        out.push_back(entry.key);
        out.push_back(static_cast<uint8_t>(entry.name.size()));
        size_t at = out.size();
        out.insert(out.end(), entry.name.begin(), entry.name.end());
        XorKeystream(keystream, out.data() + at, entry.name.size());
        // Plan has checked that every offset and end fits 32 bits.
        AppendLE32(out, static_cast<uint32_t>(offset));
        AppendLE32(out, static_cast<uint32_t>(layout.sizes[i]));
        // Entries' data follows back to back in index order.
        offset += layout.sizes[i];
    }
}

namespace {

// The entry's stored bytes, scrambled when its key is not 0; the size must not have changed
// since the index was laid out.
bool StoredBytes(const cPackWriter::cEntry& entry, uint64_t plannedSize, std::vector<uint8_t>& out,
                 std::string& error)
{
    // Memory data is copied so the entry itself stays unscrambled for later builds.
    if (entry.source.empty()) {
        out = entry.data;
    } else if (!ReadSource(entry.source, out, error)) {
        return false;
    }
    // Compares against the size planned for the index, which offsets already depend on.
    if (out.size() != plannedSize) {
        error = "file changed while packing: " + entry.source;
        return false;
    }
    if (entry.key != 0) {
        // A fresh keystream per entry, seeded from its key, so each entry can be unscrambled on
        // its own.
        cEncodeMT keystream(PackDataSeed(entry.key));
        XorKeystream(keystream, out.data(), out.size());
    }
    return true;
}

}  // namespace

bool cPackWriter::Build(std::vector<uint8_t>& out, std::string& error) const
{
    cLayout layout;
    if (!Plan(layout, error)) {
        return false;
    }
    // On a later failure out keeps the bytes built so far.
    out.clear();
    AppendIndex(layout, out);
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i < layout.order.size(); ++i) {
        // Sizes are indexed in step with order, since Plan pushed them in sorted order.
        if (!StoredBytes(*layout.order[i], layout.sizes[i], bytes, error)) {
            return false;
        }
        out.insert(out.end(), bytes.begin(), bytes.end());
    }
    return true;
}

bool cPackWriter::Write(const std::string& path, std::string& error) const
{
    // Built whole first: a source that fails half-way must leave the old pack as it was.
    std::vector<uint8_t> bytes;
    if (!Build(bytes, error)) {
        return false;
    }
    if (!platform::WriteWholeFile(path, bytes.data(), bytes.size())) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}
