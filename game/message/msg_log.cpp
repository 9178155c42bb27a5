/*
 * Keeps the backlog in a deque with the newest message at the front, capped at kMaxEntries, and
 * exchanges it with a save node under per-index keys. The one instance lives in a function-local
 * static.
 */
#include "game/message/msg_log.h"

#include "foundation/save.h"
#include "foundation/str_util.h"

#include <algorithm>
#include <deque>

class cMsgLog::impl : public cMsgLog {
public:
    void Clear() override { entries.clear(); }

    void Add(const cData& entry) override
    {
        // The newest goes to the front, so trimming the back drops the oldest: the 51st Add
        // discards the entry that was index 49.
        entries.push_front(entry);
        if (entries.size() > kMaxEntries) {
            entries.resize(kMaxEntries);
        }
    }

    int Count() override { return static_cast<int>(entries.size()); }

    bool Get(uint32_t index, cData& entry) override
    {
        if (index >= entries.size()) {
            return false;
        }
        entry = entries[index];
        return true;
    }

    void Serialize(cSave& node, bool loading, bool dropNewest) override
    {
        int32_t count = static_cast<int32_t>(entries.size());
        // Saving writes the current size; loading overwrites count with the stored one.
        node.SerializeInt("Size", count);
        if (loading) {
            // A stored size below 0 becomes 0 and one above 50 becomes 50. The slots start empty,
            // and the loop below then reads each one's strings by its index.
            entries.assign(static_cast<size_t>(std::clamp<int32_t>(count, 0, kMaxEntries)), cData{});
        }
        for (size_t i = 0; i < entries.size(); ++i) {
            cData& entry = entries[i];
            int n = static_cast<int>(i);
            node.SerializeString(StrFormat("Name%03d", n), entry.name);
            node.SerializeString(StrFormat("Text%03d", n), entry.text);
            node.SerializeString(StrFormat("Face%03d", n), entry.face);
            node.SerializeString(StrFormat("Voice%03d", n), entry.voice);
        }
        if (loading && dropNewest && !entries.empty()) {
            entries.pop_front();
        }
    }

private:
    std::deque<cData> entries;  // index 0 the newest
};

cMsgLog* cMsgLog::Instance()
{
    static impl instance;
    return &instance;
}
