#include "game/script/script.h"

#include "foundation/save.h"
#include "foundation/str_util.h"
#include "game/kernel/kernel.h"
#include "game/program/events.h"
#include "game/script/script_data.h"

#include <algorithm>
#include <deque>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The reason noted for the line being executed.
std::string& NotedReason()
{
    static std::string reason;
    return reason;
}

// Every line that is not empty and begins with none of the bytes that mark the other kinds.
bool IsTextLine(const std::string& line)
{
    return !line.empty() && std::string_view("#;{}.?").find(line[0]) == std::string_view::npos;
}

}  // namespace

class cScript::impl : public cScript {
public:
    bool Start(const char* fileName) override
    {
        Stop();
        current = cScriptData();
        NotedReason().clear();
        fault.clear();
        if (current.Load(fileName)) {
            return true;
        }
        fault = "cannot start: " + NotedReason();
        return false;
    }

    void Stop() override
    {
        stack.clear();
        current = cScriptData();
        pending.clear();
        resumeAtCallOfText = false;
    }

    bool Step() override
    {
        std::string line;
        while (!current.ReadLine(line)) {
            if (stack.empty()) {
                // Text that ends the script is shown; the next step ends it.
                if (!pending.empty()) {
                    if (!ShowPending(current.IsPreviousLineRead())) {
                        pending.clear();
                    }
                    return true;
                }
                return false;
            }
            // Text still pending in a called file goes on with the caller's lines: a called file
            // may give the speaker and the voice, and its caller the body. The caller resumes at
            // its call, which begins that text again.
            current = stack.back();
            stack.pop_back();
            resumeAtCallOfText = resumeAtCallOfText || !pending.empty();
        }
        switch (line[0]) {
        case '\0':
        case '#':
        case ';':
        case '{':
        case '}':
            Flush();
            return true;
        case '.': {
            const Location at = Here();
            SetResumePoint();
            return FlushThenRun(line, &impl::Command, at);
        }
        case '?': {
            const Location at = Here();
            return FlushThenRun(line, &impl::Assign, at);
        }
        default:
            if (pending.empty()) {
                SetResumePoint();
            } else {
                pending += '\n';
            }
            pending += line;
            current.Advance();
            return true;
        }
    }

    void BreakReadRuns() override
    {
        current.BreakReadRun();
        for (cScriptData& caller : stack) {
            caller.BreakReadRun();
        }
    }

    void Serialize(cSave& node, bool loading) override
    {
        if (loading) {
            pending.clear();
            resumeAtCallOfText = false;
        }
        node.SerializeChild("Data", current);
        int32_t depth = static_cast<int32_t>(stack.size());
        node.SerializeInt("StackSize", depth);
        if (loading) {
            stack.clear();
            stack.resize(std::clamp<int32_t>(depth, 0, cSave::kMaxEntries));
        }
        for (size_t i = 0; i < stack.size(); ++i) {
            node.SerializeChild(StrFormat("StackData%05zu", i), stack[i]);
        }
        if (loading) {
            current.RestoreResumePoint();
        }
    }

    bool IsResumeAtText() override { return resumeAtCallOfText || IsTextLine(current.GetResumeLine()); }

    const std::string& GetFault() override { return fault; }

private:
    using Handler = bool (impl::*)(const std::string& argument);
    using LineRunner = bool (impl::*)(std::string text);

    // A line's file and index, taken before the line runs: a call or a jump replaces the file.
    struct Location {
        std::string file;
        int32_t line = 0;
    };

    Location Here() const { return Location{current.GetFileName(), current.GetLine()}; }

    void SetResumePoint()
    {
        current.SetResumePoint();
        resumeAtCallOfText = false;
    }

    // The line that ended a message runs once the message has been left, and only in the game it
    // belongs to: a game loaded, or the title restarted, while the message waited turned input
    // off and goes on from its own position. A message the kernel could not show keeps its text
    // and passes the line over.
    bool FlushThenRun(const std::string& line, LineRunner run, const Location& at)
    {
        cEvents* events = cEvents::Instance();
        const bool active = events->IsActive();
        if (!Flush() || (active && !events->IsActive())) {
            return true;
        }
        return Execute(line, run, at);
    }

    // Runs one command or assignment line (its text after the first byte); a failure is reported
    // with the whole line, and becomes the fault with the line's place and the reason noted.
    bool Execute(const std::string& line, LineRunner run, const Location& at)
    {
        NotedReason().clear();
        if ((this->*run)(line.substr(1))) {
            return true;
        }
        const std::string& reason = NotedReason();
        fault = StrFormat("script error in %s, line %d: %s: %s", at.file.c_str(), at.line + 1,
                          reason.empty() ? "could not be carried out" : reason.c_str(), line.c_str());
        return current.ReportError(line.c_str());
    }

    // The pending text becomes a message; the line that ended it is passed.
    bool Flush()
    {
        bool read = current.IsLineRead();
        current.Advance();
        return ShowPending(read);
    }

    // A ":" before the first line break makes the first line "speaker:voice"; false, with the
    // text kept, when the kernel could not show it.
    bool ShowPending(bool read)
    {
        if (pending.empty()) {
            return true;
        }
        std::string name;
        std::string voice;
        std::string body;
        size_t colon = pending.find(':');
        size_t lineEnd = pending.find('\n');
        if (colon != std::string::npos && lineEnd != std::string::npos && colon < lineEnd) {
            name = StrTrim(std::string_view(pending).substr(0, colon));
            voice = StrTrim(std::string_view(pending).substr(colon + 1, lineEnd - colon - 1));
            body = StrTrim(std::string_view(pending).substr(lineEnd + 1));
        } else {
            body = StrTrim(pending);
        }
        if (!cKernel::Instance()->Message(name.c_str(), body.c_str(), voice.c_str(), read)) {
            return false;
        }
        pending.clear();
        return true;
    }

    bool Command(std::string text)
    {
        std::string word = StrSplit(text, " \t");
        if (word.empty()) {
            return false;
        }
        for (const auto& [flowWord, handler] : kFlowWords) {
            if (StrEqualNoCase(word.c_str(), flowWord)) {
                return (this->*handler)(text);
            }
        }
        return cKernel::Instance()->Command(word.c_str(), text.c_str());
    }

    // "name = expression", blanks anywhere.
    bool Assign(std::string text)
    {
        std::string name = WithoutWhiteSpace(StrSplit(text, "="));
        std::string expression = WithoutWhiteSpace(text);
        if (name.empty()) {
            return false;
        }
        cKernel* kernel = cKernel::Instance();
        kernel->SetValue(name.c_str(), kernel->Evaluate(expression.c_str()));
        return true;
    }

    static std::string WithoutWhiteSpace(std::string text)
    {
        std::erase_if(text, [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); });
        return text;
    }

    // "file#label": either part may be empty; without "#" the whole text is a file.
    static void SplitTarget(const std::string& argument, std::string& file, std::string& label)
    {
        label = argument;
        file = StrSplit(label, "#");
    }

    bool If(const std::string& argument)
    {
        if (cKernel::Instance()->Evaluate(argument.c_str()) != 0) {
            return true;
        }
        std::string next;
        if (!current.SkipBlock()) {
            return false;
        }
        // At the end of the file the next step leaves it as after any other last line.
        if (current.ReadLine(next) && StrEqualNoCase(next, ".ELSE")) {
            current.Advance();
        }
        return true;
    }

    bool Else(const std::string&) { return current.SkipBlock(); }

    bool Jump(const std::string& argument)
    {
        std::string file;
        std::string label;
        SplitTarget(argument, file, label);
        if (!file.empty()) {
            current = cScriptData();
            if (!current.Load(file.c_str())) {
                return false;
            }
        }
        return label.empty() || current.Jump(label.c_str());
    }

    bool Load(const std::string& argument)
    {
        stack.clear();
        return Jump(argument);
    }

    bool Call(const std::string& argument)
    {
        std::string file;
        std::string label;
        SplitTarget(argument, file, label);
        if (file.empty()) {
            return label.empty() || current.CallLabel(label.c_str());
        }
        if (stack.size() >= cScriptData::kMaxCallDepth) {
            return current.ReportCallTooDeep();
        }
        stack.push_back(current);
        current = cScriptData();
        if (!current.Load(file.c_str())) {
            return false;
        }
        return label.empty() || current.Jump(label.c_str());
    }

    bool Return(const std::string&)
    {
        if (current.Return()) {
            return true;
        }
        if (stack.empty()) {
            return false;
        }
        current = stack.back();
        stack.pop_back();
        return true;
    }

    bool Switch(const std::string& argument)
    {
        return current.SkipToCase(cKernel::Instance()->Evaluate(argument.c_str()));
    }

    // The choice lines run up to the next command line, which stays; comments, labels and empty
    // lines among them are left out.
    bool Select(const std::string& argument)
    {
        std::vector<std::string> choices;
        std::string line;
        while (current.ReadLine(line) && line[0] != '.') {
            current.Advance();
            if (!line.empty() && line[0] != ';' && line[0] != '#') {
                choices.push_back(line);
            }
        }
        int chosen = cKernel::Instance()->Select(choices, argument.c_str());
        if (chosen < 0) {
            return false;
        }
        // Input disabled meanwhile: a game was loaded or the title restarted, and the position
        // is theirs.
        if (!cEvents::Instance()->Poll(GAMEMODE_MODAL)) {
            return true;
        }
        return current.SkipToCase(chosen);
    }

    bool Case(const std::string&) { return current.SkipToEnd(); }

    bool End(const std::string&) { return true; }

    bool Exit(const std::string&)
    {
        Stop();
        return true;
    }

    struct cFlowWord {
        const char* word;
        Handler handler;
    };
    static constexpr cFlowWord kFlowWords[] = {
        {"IF", &impl::If},         {"ELSE", &impl::Else},     {"JUMP", &impl::Jump},
        {"LOAD", &impl::Load},     {"CALL", &impl::Call},     {"RETURN", &impl::Return},
        {"SWITCH", &impl::Switch}, {"SELECT", &impl::Select}, {"CASE", &impl::Case},
        {"END", &impl::End},       {"EXIT", &impl::Exit},
    };

    std::deque<cScriptData> stack;  // the files called from, bottom first
    cScriptData current;
    std::string pending;            // text lines not yet shown, joined by "\n"
    bool resumeAtCallOfText = false;  // the resume point is the call of a file that began the text
    std::string fault;
};

void NoteScriptFault(std::string reason)
{
    NotedReason() = std::move(reason);
}

cScript* cScript::Instance()
{
    static impl instance;
    return &instance;
}

cScript* cScript::RoomInstance()
{
    static impl instance;
    return &instance;
}
