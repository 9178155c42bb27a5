#include "game/message/msg.h"

#include "foundation/save.h"
#include "foundation/timer.h"
#include "game/message/msg_box.h"
#include "game/message/msg_data.h"
#include "game/message/msg_log.h"
#include "game/settings/option.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

// Whether the game restored from a slot shows the message on screen again; absent in slots
// written before the mark existed.
constexpr const char* kRepeatKey = "Repeat";

// The backlog's face key of a voice: the picture the backlog screen shows beside the entry.
std::string FaceOf(const std::string& voice)
{
    if (voice.empty()) {
        return {};
    }
    if (voice[0] == 'X') {
        return "ETC";
    }
    return voice.substr(0, 2);
}

}  // namespace

class cMsg::impl : public cMsg {
public:
    impl() { cMsgBox::Instance()->SetFont(gOption.GetFontName().c_str(), gOption.GetFontBold()); }

    bool IsReady() override { return true; }

    void SetMessage(const char* name, const char* text, const char* voice, bool read) override
    {
        this->name = name ? name : "";
        this->voice = voice ? voice : "";
        this->text = text ? text : "";
        data.SetText(this->text.c_str(), cMsgBox::Instance()->GetCharsPerLine());
        this->read = read;
        cMsgLog::cData entry;
        entry.name = this->name;
        entry.text = data.GetPlainText();
        entry.face = FaceOf(this->voice);
        entry.voice = this->voice;
        cMsgLog::Instance()->Add(entry);
        Restart();
        clock.Restart();
    }

    bool Update(cScreen& screen, bool force) override
    {
        Type(force);
        return cMsgBox::Instance()->Draw(screen);
    }

    int GetAutoDelay() override { return voice.empty() ? GetTextDelay() : 0; }

    int GetTextDelay() override
    {
        // Settings are read unchecked from the settings file: the sum is held to the int range.
        uint64_t halfBytes = std::strlen(data.GetPlainText()) / 2;
        uint64_t ms = uint64_t{gOption.WaitByPage} * 100 + halfBytes * (uint64_t{gOption.WaitByChar} * 10);
        return static_cast<int>(std::min<uint64_t>(ms, INT32_MAX));
    }

    bool IsFinished() override { return finished; }

    void Restart() override
    {
        cMsgBox::Instance()->SetName(name.c_str());
        total = 0;
        data.Rewind();
        finished = false;
    }

    void Clear() override
    {
        name.clear();
        voice.clear();
        text.clear();
        data.Clear();
        cMsgBox::Instance()->ClearText();
    }

    void Serialize(cSave& node, bool loading) override
    {
        bool dropNewest = true;
        if (loading) {
            Clear();
            const auto& ints = node.GetData().ints;
            auto repeat = ints.find(kRepeatKey);
            dropNewest = repeat == ints.end() || repeat->second != 0;
        } else {
            int32_t repeat = repeatOnLoad ? 1 : 0;
            node.SerializeInt(kRepeatKey, repeat);
            repeatOnLoad = true;
        }
        cSave log("Log", node);
        cMsgLog::Instance()->Serialize(log, loading, dropNewest);
    }

    void SetRepeatOnLoad(bool repeat) override { repeatOnLoad = repeat; }

private:
    // Shows the characters whose weights fit the time spent at the message's speed; all of them
    // when forced or when the speed shows everything at once.
    void Type(bool force)
    {
        if (finished) {
            return;
        }
        int32_t budget = gOption.MessageWait(clock.GetElapsed(), read);
        if (budget < 0) {
            force = true;
        }
        cMsgBox* box = cMsgBox::Instance();
        while (force || total < budget) {
            int code = 0;
            if (!data.NextChar(code)) {
                finished = true;
                return;
            }
            if (code != 0 && !data.IsJoined()) {
                box->BeginRubyBase();
            }
            if (code != 0) {
                total += data.GetCharWeight();
                box->DrawChar(static_cast<uint16_t>(code));
            }
            const uint16_t* ruby = data.GetRuby();
            if (ruby[0] != 0) {
                box->DrawRuby(ruby);
            }
        }
    }

    std::string name;   // "" for narration
    std::string voice;  // "" without a voice
    std::string text;   // with its markup
    cMsgData data;
    bool read = false;
    bool finished = false;
    int64_t total = 0;  // weights of the characters shown; wider than a weight sum can reach
    cTimer clock;       // since the message was set
    bool repeatOnLoad = true;
};

cMsg* cMsg::Instance()
{
    static impl instance;
    return &instance;
}
