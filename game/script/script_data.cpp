/*
 * Holds one loaded script file and a cursor in it: the next line, a resume point that saved games
 * restart from, the lines that open label calls return to, and a log of read lines. The
 * interpreter fetches with ReadLine and passes with Advance. Jumps, returns and block or case
 * skips break the log's read run before moving the cursor. Serialize reloads the named file and
 * holds restored positions to it.
 */
#include "game/script/script_data.h"

#include "foundation/buf.h"
#include "foundation/debug_log.h"
#include "foundation/save.h"
#include "foundation/str_util.h"
#include "foundation/string_list.h"
#include "foundation/whole_file.h"
#include "game/kernel/kernel.h"
#include "game/script/script.h"
#include "game/script/script_log.h"

#include <algorithm>
#include <cstring>
#include <vector>

class cScriptData::impl {
public:
    cStringList lines;
    std::string fileName;
    // Index of the next line to read; at or past Count the file has ended unless a label call is
    // open.
    int32_t line = 0;
    // The line a loaded save restarts at: set by SetResumePoint, put back into line by
    // RestoreResumePoint.
    int32_t resumeLine = 0;
    // Where each open label call left off, innermost last; Return pops it back into line.
    std::vector<int32_t> returnStack;
    cScriptLog log;

    int32_t Count() const { return lines.GetCount(); }
    char FirstByte(int32_t index) const { return lines.GetLine(index)[0]; }
};

namespace {

// The two scans for CASE and END differ only in whether a CASE line can stop them.
enum class ScanFor { kCaseOrEnd, kEnd };

// A line "." followed by word and the tokens after it.
bool IsWordLine(const cParams& tokens, const char* word)
{
    return StrEqualNoCase(tokens.Get(0), word);
}

// Positions read from a slot are held to the file, and stack depths to what a node can hold.
int32_t Bounded(int32_t value, int32_t limit)
{
    return std::clamp(value, 0, limit);
}

}  // namespace

cScriptData::cScriptData() : m_impl(new impl) {}
cScriptData::cScriptData(const cScriptData&) = default;
cScriptData& cScriptData::operator=(const cScriptData&) = default;

cScriptData::~cScriptData() = default;

bool cScriptData::Load(const char* fileName)
{
    // Cleared first, so a failed load leaves no lines, and ReadLine on it reports the end at once.
    Clear();
    // A null name counts as ""; the name is marked seen before the read, even when the file is
    // missing.
    std::string name = fileName ? fileName : "";
    cKernel::Instance()->MarkSeen(name.c_str());
    m_impl->fileName = name;
    cBuf bytes;
    if (!LoadWholeFile(bytes, ("script/" + name).c_str())) {
        NoteScriptFault(StrFormat("script file \"%s\" not found or unreadable", name.c_str()));
        return ReportError("スクリプトファイルが見つからない");
    }
    if (!m_impl->lines.Load(bytes.GetData(), bytes.GetSize())) {
        NoteScriptFault(StrFormat("script file \"%s\" unreadable", name.c_str()));
        return false;
    }
    m_impl->log.SetFile(name.c_str());
    return true;
}

void cScriptData::Clear()
{
    m_impl->fileName.clear();
    m_impl->lines.Clear();
    m_impl->returnStack.clear();
    m_impl->line = 0;
    m_impl->resumeLine = 0;
    m_impl->log.Reset();
}

bool cScriptData::ReadLine(std::string& text)
{
    if (m_impl->Count() == 0) {
        return false;
    }
    // At the end with no label call open the run stays open: the text that ends the file is
    // still to be flagged by what was read before this pass.
    while (m_impl->line >= m_impl->Count()) {
        if (m_impl->returnStack.empty()) {
            return false;
        }
        // Each pass closes one label call; several can end together when each returned-to line is
        // also past the end.
        Return();
    }
    text = m_impl->lines.GetLine(m_impl->line);
    m_impl->log.SetLineRead(m_impl->line);
    return true;
}

void cScriptData::Advance()
{
    // Held at INT32_MAX, so repeated calls past the end never overflow the index.
    if (m_impl->line < INT32_MAX) {
        ++m_impl->line;
    }
}

void cScriptData::BreakReadRun()
{
    m_impl->log.Break();
}

bool cScriptData::IsLineRead() const
{
    return m_impl->log.IsRead(m_impl->line);
}

bool cScriptData::IsPreviousLineRead() const
{
    return m_impl->log.IsRead(m_impl->line - 1);
}

void cScriptData::SetResumePoint()
{
    m_impl->resumeLine = m_impl->line;
}

void cScriptData::RestoreResumePoint()
{
    m_impl->line = m_impl->resumeLine;
}

std::string cScriptData::GetResumeLine() const
{
    const int32_t index = m_impl->resumeLine;
    return index >= 0 && index < m_impl->Count() ? m_impl->lines.GetLine(index) : "";
}

int32_t cScriptData::FindLabel(const char* label) const
{
    for (int32_t i = 0; i < m_impl->Count(); ++i) {
        const char* text = m_impl->lines.GetLine(i);
        // A label line is "#" followed by exactly the name, case kept: "#start" matches "start"
        // but not "Start", and "#start " with a trailing blank matches neither.
        if (text[0] == '#' && std::strcmp(text + 1, label ? label : "") == 0) {
            return i;
        }
    }
    return -1;
}

bool cScriptData::Jump(const char* label)
{
    m_impl->log.Break();
    int32_t index = FindLabel(label);
    if (index < 0) {
        NoteScriptFault(StrFormat("label \"#%s\" not found", label ? label : ""));
        return ReportError("ラベルが見つからない");
    }
    m_impl->line = index;
    return true;
}

bool cScriptData::CallLabel(const char* label)
{
    if (m_impl->returnStack.size() >= kMaxCallDepth) {
        return ReportCallTooDeep();
    }
    // Return restores the line from before the jump. It is pushed only after the jump succeeds, so
    // a missing label leaves the stack as it was.
    int32_t from = m_impl->line;
    if (!Jump(label)) {
        return false;
    }
    m_impl->returnStack.push_back(from);
    return true;
}

bool cScriptData::Return()
{
    m_impl->log.Break();
    if (m_impl->returnStack.empty()) {
        return false;
    }
    m_impl->line = m_impl->returnStack.back();
    m_impl->returnStack.pop_back();
    return true;
}

bool cScriptData::ReportCallTooDeep()
{
    NoteScriptFault(StrFormat("calls nested deeper than %zu: a call that never returns", kMaxCallDepth));
    return ReportError("呼び出しが深すぎる");
}

bool cScriptData::SkipBlock()
{
    m_impl->log.Break();
    // Only first bytes count. From a "{" line, lines are passed until the matching "}" brings
    // depth back to 0: {, x, {, y, }, } passes all six. Any other first line ends the loop after
    // passing just that line.
    int depth = 0;
    do {
        if (m_impl->line >= m_impl->Count()) {
            // Nothing left to skip at the end of the file is not an error: the file simply ends
            // and a called file returns to its caller. An unclosed block is.
            if (depth == 0) {
                return true;
            }
            NoteScriptFault("block without its closing \"}\"");
            return ReportError("ブロック終端が見つからない");
        }
        char first = m_impl->FirstByte(m_impl->line);
        Advance();
        depth += first == '{' ? 1 : first == '}' ? -1 : 0;
    } while (depth > 0);
    return true;
}

namespace {

// Scans on from the current line for the END line, or for a CASE line holding value; braced
// blocks are passed whole. The line found has been passed.
bool ScanForCase(cScriptData& data, cScriptData::impl& state, ScanFor target, int value)
{
    while (state.line < state.Count()) {
        const std::string text = state.lines.GetLine(state.line);
        if (text[0] == '{') {
            if (!data.SkipBlock()) {
                return false;
            }
            continue;
        }
        data.Advance();
        if (text[0] != '.') {
            continue;
        }
        cParams tokens(std::string_view(text).substr(1), " \t");
        if (IsWordLine(tokens, "END")) {
            return true;
        }
        if (target == ScanFor::kCaseOrEnd && IsWordLine(tokens, "CASE")) {
            // Each token after CASE is evaluated in turn, and the first equal to value stops the
            // scan: ".CASE 1 2 3" with value 2 matches at "2".
            for (int i = 1; i < tokens.Count(); ++i) {
                if (cKernel::Instance()->Evaluate(tokens.Get(i)) == value) {
                    return true;
                }
            }
        }
    }
    // Running out of lines is an error here, unlike the plain end of file that SkipBlock allows.
    return data.ReportError(target == ScanFor::kEnd ? "ENDが見つからない" : "CASEまたはENDが見つからない");
}

}  // namespace

bool cScriptData::SkipToCase(int value)
{
    m_impl->log.Break();
    return ScanForCase(*this, *m_impl.Get(), ScanFor::kCaseOrEnd, value);
}

bool cScriptData::SkipToEnd()
{
    m_impl->log.Break();
    return ScanForCase(*this, *m_impl.Get(), ScanFor::kEnd, 0);
}

void cScriptData::Serialize(cSave& node, bool loading)
{
    // On saving, the current name is written. On loading, the name read goes through Load, which
    // clears the position, return stack and log before the saved numbers are read into them.
    std::string name = m_impl->fileName;
    node.SerializeString("Name", name);
    if (loading) {
        Load(name.c_str());
    }
    node.SerializeInt("Line", m_impl->line);
    node.SerializeInt("LastLine", m_impl->resumeLine);
    int32_t depth = static_cast<int32_t>(m_impl->returnStack.size());
    node.SerializeInt("StackSize", depth);
    if (loading) {
        int32_t end = m_impl->Count();
        m_impl->line = Bounded(m_impl->line, end);
        m_impl->resumeLine = Bounded(m_impl->resumeLine, end);
        m_impl->returnStack.assign(Bounded(depth, cSave::kMaxEntries), 0);
    }
    for (size_t i = 0; i < m_impl->returnStack.size(); ++i) {
        node.SerializeInt(StrFormat("StackLine%05zu", i), m_impl->returnStack[i]);
        if (loading) {
            m_impl->returnStack[i] = Bounded(m_impl->returnStack[i], m_impl->Count());
        }
    }
}

bool cScriptData::ReportError(const char* message)
{
    // Logs the file and the zero-based line index, then always returns false, so callers can
    // return its result as their own failure.
    DebugLog("エラー／スクリプト：%s(%d) %s", m_impl->fileName.c_str(), m_impl->line, message ? message : "");
    return false;
}

const std::string& cScriptData::GetFileName() const
{
    return m_impl->fileName;
}

int32_t cScriptData::GetLine() const
{
    return m_impl->line;
}
