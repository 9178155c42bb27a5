#pragma once
#include "foundation/smart_ptr.h"
#include "foundation/stream.h"

#include <cstdint>
#include <map>
#include <string>

// A tree of named integers, named strings and named child nodes, filled by the parts of the game
// when saving and read back by them when loading through the same Serialize calls. Main thread
// only.
//
// Byte format of one node, integers most significant byte first, entries in byte order of their
// keys:
//   u32 int count,    then per entry: u8 key length, key, s32 value
//   u32 string count, then per entry: u8 key length, key, u16 value length, value
//   u32 child count,  then per entry: u8 key length, key, u32 child length, the child node
// No signature or terminator: the files built on it put their own header in front.
class cSave {
public:
    // Limits of the byte format: more entries of one kind in a node, or more levels of nodes (the
    // root counts as one), are neither read nor written.
    static constexpr uint32_t kMaxEntries = 4095;
    static constexpr int kMaxDepth = 64;

    class cData {
    public:
        // std::string orders by unsigned bytes, a common prefix putting the shorter key first:
        // the order entries are written in.
        std::map<std::string, int32_t> ints;
        std::map<std::string, std::string> strings;
        std::map<std::string, smart_ptr<cData>> children;

        int32_t GetInt(const std::string& name) const;       // 0 when absent
        std::string GetString(const std::string& name) const;  // "" when absent

        // On failure what was written stays in the stream.
        bool Write(cStream& stream) const;
        // Replaces the content; on failure the node keeps what was read so far. The stream is
        // left just after the node.
        bool Read(cStream& stream);
    };

    // A root: empty, saving.
    cSave();
    // A child node with the parent's loading flag. When loading it shares the parent's stored
    // child of that name, if any; when saving it starts empty and is hooked into the parent when
    // it ends (replacing a child of that name), so it must end before the parent is written. The
    // parent must outlive it.
    cSave(const std::string& name, cSave& parent);
    virtual ~cSave();
    cSave(const cSave&) = delete;
    cSave& operator=(const cSave&) = delete;

    // Saving stores the value under its name; loading replaces it with the stored one, 0 or ""
    // when absent.
    void SerializeInt(const std::string& name, int32_t& value);
    void SerializeString(const std::string& name, std::string& value);

    // Exchanges object's state with the child node `name` through object.Serialize(node, loading).
    template <class T>
    void SerializeChild(const std::string& name, T& object)
    {
        cSave child(name, *this);
        object.Serialize(child, child.IsLoading());
    }

    // Writes this node and everything below it; the loading flag stays.
    bool Save(cStream& stream);
    // Switches to loading, then replaces the content with the node read from the stream.
    bool Load(cStream& stream);
    void SetLoading(bool loading);
    bool IsLoading() const { return loading; }

    cData& GetData() const { return *data.Get(); }

private:
    smart_ptr<cData> data;
    std::string name;
    bool loading;
    cSave* parent;
};
