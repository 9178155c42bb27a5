/*
 * Turns a cSave::cData tree into the byte format described with cSave and back. WriteNode writes
 * nodes recursively, building each child in its own stream to learn its length. cNodeReader reads
 * in place, bounding each nested node by a count of bytes that must remain. cSave wraps a node
 * with a loading flag, and its child objects share or later hook their nodes into the parent, so
 * one set of Serialize calls both fills and reads the tree.
 */
#include "foundation/save.h"

namespace {

bool WriteNode(const cSave::cData& node, cStream& stream, int depth)
{
    // A tree the reader would refuse is not written either.
    if (depth > cSave::kMaxDepth || node.ints.size() > cSave::kMaxEntries ||
        node.strings.size() > cSave::kMaxEntries || node.children.size() > cSave::kMaxEntries) {
        return false;
    }
    if (!WriteBE32(stream, static_cast<uint32_t>(node.ints.size()))) {
        return false;
    }
    for (const auto& [key, value] : node.ints) {
        if (!WriteString8(stream, key.c_str()) || !WriteBE32(stream, value)) {
            return false;
        }
    }
    if (!WriteBE32(stream, static_cast<uint32_t>(node.strings.size()))) {
        return false;
    }
    for (const auto& [key, value] : node.strings) {
        if (!WriteString8(stream, key.c_str()) || !WriteString16(stream, value)) {
            return false;
        }
    }
    if (!WriteBE32(stream, static_cast<uint32_t>(node.children.size()))) {
        return false;
    }
    for (const auto& [key, child] : node.children) {
        // The length goes before the child, so the child is built aside first.
        cStream built;
        if (!WriteString8(stream, key.c_str()) || !WriteNode(*child.Get(), built, depth + 1)) {
            return false;
        }
        uint32_t length = built.GetSize();
        // built is rewound because writing left it at its end; exactly length bytes are then
        // copied after the length.
        if (!WriteBE32(stream, length) || !built.Seek(cStream::kSeekStart, 0) || !CopyStream(stream, built, length)) {
            return false;
        }
    }
    return true;
}

// Reads one node whose bytes end where the stream has `end` bytes remaining. A child is read
// in place from the parent's stream with a nearer end, rather than from a copy of its bytes; a
// read that crosses the end fails, as it would on a copy of exactly those bytes.
class cNodeReader {
public:
    cNodeReader(cStream& stream, uint32_t end) : stream(stream), end(end) {}

    bool Read(cSave::cData& node, int depth)
    {
        // Cleared first, so a failed read leaves only what was read before the failure.
        node.ints.clear();
        node.strings.clear();
        node.children.clear();
        // depth starts at 1 for the root, so 64 levels in all are accepted.
        if (depth > cSave::kMaxDepth) {
            return false;
        }
        uint32_t count;
        if (!ReadCount(count)) {
            return false;
        }
        for (uint32_t i = 0; i < count; ++i) {
            char key[256];
            int32_t value;
            // Within is checked after the whole entry, so an entry that runs past this node's end
            // fails even when the stream holds more bytes.
            if (!ReadString8(stream, key) || !ReadBE32(stream, value) || !Within()) {
                return false;
            }
            // A key repeated in the stream keeps the last value read.
            node.ints[key] = value;
        }
        if (!ReadCount(count)) {
            return false;
        }
        for (uint32_t i = 0; i < count; ++i) {
            char key[256];
            std::string value;
            if (!ReadString8(stream, key) || !ReadString16(stream, value) || !Within()) {
                return false;
            }
            node.strings[key] = std::move(value);
        }
        if (!ReadCount(count)) {
            return false;
        }
        for (uint32_t i = 0; i < count; ++i) {
            char key[256];
            uint32_t length;
            if (!ReadString8(stream, key) || !ReadBE32(stream, length) || !Within() ||
                length > stream.GetRemaining() - end) {
                return false;
            }
            // Example: with 100 bytes remaining, this node's end at 0 and a child length of 30,
            // childEnd is 70. If the child stops with 75 left, the seek below skips 5.
            uint32_t childEnd = stream.GetRemaining() - length;
            smart_ptr<cSave::cData> child(new cSave::cData);
            if (!cNodeReader(stream, childEnd).Read(*child.Get(), depth + 1)) {
                return false;
            }
            // Bytes of the child's length that its node did not use are skipped with it.
            if (!stream.Seek(cStream::kSeekCurrent, stream.GetRemaining() - childEnd)) {
                return false;
            }
            node.children[key] = child;
        }
        return true;
    }

private:
    bool Within() const { return stream.GetRemaining() >= end; }

    // A count above kMaxEntries is refused before any entry is read, which bounds each loop.
    bool ReadCount(uint32_t& count) { return ReadBE32(stream, count) && Within() && count <= cSave::kMaxEntries; }

    cStream& stream;
    uint32_t end;
};

}  // namespace

int32_t cSave::cData::GetInt(const std::string& name) const
{
    auto found = ints.find(name);
    return found == ints.end() ? 0 : found->second;
}

std::string cSave::cData::GetString(const std::string& name) const
{
    auto found = strings.find(name);
    return found == strings.end() ? std::string() : found->second;
}

// The root is depth 1, as in the reader.
bool cSave::cData::Write(cStream& stream) const { return WriteNode(*this, stream, 1); }

// An end of 0 lets the root read up to the stream's end but does not require it to; bytes after
// the node stay unread.
bool cSave::cData::Read(cStream& stream) { return cNodeReader(stream, 0).Read(*this, 1); }

cSave::cSave() : data(new cData), loading(false), parent(nullptr) {}

cSave::cSave(const std::string& name, cSave& parent)
    : data(new cData), name(name), loading(parent.loading), parent(&parent)
{
    // Sharing the stored node means reads see it without copying. When the name is absent, the
    // fresh empty node makes every Get return 0 or "".
    if (loading) {
        auto found = parent.data->children.find(name);
        if (found != parent.data->children.end()) {
            data = found->second;
        }
    }
}

cSave::~cSave()
{
    if (parent && !loading) {
        // operator[] inserts or replaces, so of several children with one name, the last to end
        // wins.
        parent->data->children[name] = data;
    }
}

void cSave::SerializeInt(const std::string& name, int32_t& value)
{
    if (loading) {
        value = data->GetInt(name);
    } else {
        data->ints[name] = value;
    }
}

void cSave::SerializeString(const std::string& name, std::string& value)
{
    if (loading) {
        value = data->GetString(name);
    } else {
        data->strings[name] = value;
    }
}

bool cSave::Save(cStream& stream) { return data->Write(stream); }

bool cSave::Load(cStream& stream)
{
    // Set before reading, so the flag is true even when the read fails.
    loading = true;
    return data->Read(stream);
}

void cSave::SetLoading(bool loading) { this->loading = loading; }
