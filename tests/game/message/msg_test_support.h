#pragma once
// Shared by the tests of the current message and the backlog: a message window that records
// what it is asked to draw, and a save tree written to bytes and read back.
#include "foundation/save.h"
#include "foundation/sjis.h"
#include "foundation/stream.h"
#include "game/message/msg.h"
#include "game/message/msg_box.h"
#include "graphics/screen.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

// Every call that changes the window, as text: "name <bytes>", "clear", "base", "char XXXX" (the
// code in hex; "char 000a" for a line break), "ruby <codes in hex>", "draw".
class RecordingMsgBox : public cMsgBox {
public:
    std::vector<std::string> calls;
    int charsPerLine = MsgBoxMetrics().charsPerLine;

    // The calls of one kind, in order.
    std::vector<std::string> Only(const std::string& prefix) const
    {
        std::vector<std::string> out;
        for (const std::string& call : calls) {
            if (call.rfind(prefix, 0) == 0) {
                out.push_back(call);
            }
        }
        return out;
    }

    static std::string Char(char16_t code)
    {
        char text[16];
        std::snprintf(text, sizeof text, "char %04x", unsigned(code));
        return text;
    }
    static std::string Ruby(const CodeString& codes)
    {
        std::string out = "ruby";
        for (char16_t code : codes) {
            char text[8];
            std::snprintf(text, sizeof text, " %04x", unsigned(code));
            out += text;
        }
        return out;
    }

    bool Draw(cScreen&) override
    {
        calls.push_back("draw");
        return true;
    }
    bool DrawButtons(cScreen&) override { return true; }
    void DrawWaitIcon(cScreen&) override {}
    void DrawSkipIcon(cScreen&) override {}
    void DrawAutoIcon(cScreen&) override {}
    void SetUpdateRegions(cScreen&) override {}
    void ResetButtons(bool) override {}
    void UpdateQuickLoadButton() override {}
    const char* HitSpot(const char*) override { return nullptr; }
    void SetName(const char* name) override { calls.push_back(std::string("name ") + name); }
    void ClearText() override { calls.push_back("clear"); }
    void BeginRubyBase() override { calls.push_back("base"); }
    bool DrawChar(uint16_t code) override
    {
        calls.push_back(Char(code));
        return true;
    }
    bool DrawRuby(const uint16_t* codes) override
    {
        CodeString text;
        for (; *codes; ++codes) {
            text.push_back(*codes);
        }
        calls.push_back(Ruby(text));
        return !text.empty();
    }
    bool SetFont(const char*, bool) override { return true; }
    bool SetMetrics(const MsgBoxMetrics& metrics) override
    {
        charsPerLine = metrics.charsPerLine;
        return true;
    }
    int GetCharsPerLine() override { return charsPerLine; }
};

// A recording window that stands in for the message window while it lives.
struct StandInMsgBox : RecordingMsgBox {
    StandInMsgBox() { cMsgBox::InstallForTest(this); }
    ~StandInMsgBox() override { cMsgBox::InstallForTest(nullptr); }
};

// The calls a redraw of the current message makes: a restart, as a font change does, then a frame
// that types it out whole. {"name ", "draw"} when no message is left to show.
inline std::vector<std::string> Redrawn(RecordingMsgBox& box)
{
    box.calls.clear();
    cMsg::Instance()->Restart();
    cMsg::Instance()->Update(cScreen::Instance(), true);
    return box.calls;
}

// The tree as a slot file holds it, read back into loaded (which is then loading).
inline void Reload(cSave& saved, cSave& loaded)
{
    cStream stream;
    ASSERT_TRUE(saved.Save(stream));
    ASSERT_TRUE(stream.Seek(cStream::kSeekStart, 0));
    ASSERT_TRUE(loaded.Load(stream));
}
