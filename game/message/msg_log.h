#pragma once
#include <cstdint>
#include <string>

class cSave;

// The backlog: the last kMaxEntries messages, newest first. Built on first use of Instance;
// lives until exit. Main thread only.
class cMsgLog {
public:
    static constexpr int kMaxEntries = 50;

    // One message as the backlog screen shows it.
    class cData {
    public:
        std::string name;
        std::string text;   // plain text, with its line breaks
        std::string face;   // "" without a voice, "ETC" for voices beginning with "X", else the
                            // voice name's first two bytes
        std::string voice;
    };

    virtual ~cMsgLog() = default;

    virtual void Clear() = 0;
    // A copy becomes the newest entry; the oldest beyond kMaxEntries are dropped.
    virtual void Add(const cData& entry) = 0;
    virtual int Count() = 0;
    // Entry index (0 the newest); false, with entry untouched, past the end.
    virtual bool Get(uint32_t index, cData& entry) = 0;
    // Saving stores "Size" and per entry i "Name%03d", "Text%03d", "Face%03d", "Voice%03d".
    // Loading replaces the entries (at most kMaxEntries) and then drops the newest one when
    // dropNewest: the message the restored game shows first adds it again.
    virtual void Serialize(cSave& node, bool loading, bool dropNewest) = 0;

    static cMsgLog* Instance();

    class impl;
};
