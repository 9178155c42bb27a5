#include "game/message/msg_data.h"

#include "foundation/debug_log.h"
#include "foundation/sjis.h"
#include "graphics/font_pool.h"

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

namespace {

constexpr char16_t kLineBreak = 10;

bool IsZeroWidthMark(char16_t c)
{
    switch (c) {
    case '<': case '>': case '@': case '[': case ']': case '{': case '|': case '}': return true;
    default: return false;
    }
}

// The layout: the text's codes with a line break at every line end, forced or automatic. limit
// is in half-width units; 64 bits so that any characters-per-line value doubles safely.
CodeString LayOutLines(const CodeString& codes, int64_t limit, const char* text)
{
    CodeString layout;
    CodeString line;
    int64_t column = 0;
    bool inRuby = false;
    for (char16_t c : codes) {
        int64_t width = 0;
        if (c == '/') {
            c = kLineBreak;
        }
        if (c == '(') {
            inRuby = true;
        } else if (c == ')') {
            inRuby = false;
        } else if (c != kLineBreak && !IsZeroWidthMark(c) && !inRuby) {
            width = c > 0xFF ? 2 : 1;
        }
        bool lineEnd = c == kLineBreak;
        if (lineEnd) {
            inRuby = false;
        }
        if (column + width > limit) {
            if (!cMsgData::IsLineStartProhibited(c)) {
                lineEnd = true;
            } else if (column > limit) {
                lineEnd = true;
                DebugLog("警告／テキスト：禁則 %s", text);
            }
        }
        if (lineEnd) {
            column = width;
            if (!layout.empty()) {
                layout.push_back(kLineBreak);
            }
            layout += line;
            line.clear();
        } else {
            column += width;
        }
        if (c != kLineBreak) {
            line.push_back(c);
        }
    }
    if (!line.empty()) {
        if (!layout.empty()) {
            layout.push_back(kLineBreak);
        }
        layout += line;
    }
    return layout;
}

// The shown characters of a layout as Shift-JIS bytes, line breaks kept.
std::string PlainText(const CodeString& layout)
{
    std::string plain;
    bool inRuby = false;
    for (char16_t c : layout) {
        if (c == kLineBreak) {
            plain.push_back('\n');
            inRuby = false;
        } else if (c == '(') {
            inRuby = true;
        } else if (c == ')') {
            inRuby = false;
        } else if (!IsZeroWidthMark(c) && !inRuby) {
            if (c > 0xFF) {
                plain.push_back(char(c >> 8));
            }
            // A lead byte that ended the text has no trail: the plain text stays a C string.
            if ((c & 0xFF) != 0) {
                plain.push_back(char(c & 0xFF));
            }
        }
    }
    return plain;
}

}  // namespace

class cMsgData::impl {
public:
    std::string plainText;
    CodeString layout;
    std::vector<uint16_t> ruby{0};  // zero-terminated
    uint32_t position = 0;
    uint8_t previousClass = 0;  // 1 for a character of the glyph pool's kind, else 0
    bool baseOpen = false;
    bool inRuby = false;
    bool instant = false;
    int speedShift = kStartSpeedShift;
    int repeatCount = 0;
    bool joined = false;
    // The last step was a line break: the next character starts a new base run.
    bool lineStart = false;

    void Clear()
    {
        plainText.clear();
        layout.clear();
        ClearRuby();
        position = 0;
        previousClass = 0;
        baseOpen = false;
        inRuby = false;
        instant = false;
        speedShift = kStartSpeedShift;
        lineStart = false;
    }

    void ClearRuby() { ruby.assign(1, 0); }
    bool Step(int& code);
    void ShowChar(char16_t c, bool barSeen);
};

cMsgData::cMsgData() : m_impl(new impl) {}
cMsgData::~cMsgData() = default;

bool cMsgData::SetText(const char* text, int charsPerLine)
{
    impl& s = *m_impl.Get();
    s.Clear();
    s.joined = false;
    s.repeatCount = 0;
    if (charsPerLine < 1) {
        return false;
    }
    if (!text) {
        text = "";
    }
    s.layout = LayOutLines(SjisToCodes(text), 2 * int64_t(charsPerLine), text);
    // Positions are 32-bit: a longer text (4 GiB of markup) is cut rather than wrapped.
    if (s.layout.size() > UINT32_MAX) {
        s.layout.resize(UINT32_MAX);
    }
    s.plainText = PlainText(s.layout);
    return true;
}

void cMsgData::impl::ShowChar(char16_t c, bool barSeen)
{
    const uint8_t charClass = cFontPool::IsPooledChar(c) ? 1 : 0;
    joined = baseOpen || charClass == previousClass;
    previousClass = charClass;
    if (barSeen) {
        baseOpen = true;
        joined = false;
    }
    if (lineStart) {
        joined = false;
        lineStart = false;
    }
}

bool cMsgData::impl::Step(int& code)
{
    repeatCount = 0;
    code = 0;
    ClearRuby();
    bool barSeen = false;
    if (position >= layout.size()) {
        return false;
    }
    while (position < layout.size()) {
        const char16_t c = layout[position++];
        switch (c) {
        case kLineBreak:
            // An unclosed reading ends with its line, as it does in the layout and plain text.
            inRuby = false;
            ClearRuby();
            previousClass = 0;
            joined = false;
            lineStart = true;
            code = kLineBreak;
            return true;
        case '(': inRuby = true; continue;
        case ')': inRuby = false; return true;
        case '<': speedShift = std::max(speedShift - 1, 0); continue;
        case '>': speedShift = std::min(speedShift + 1, kMaxSpeedShift); continue;
        case '@':
            if (repeatCount < INT_MAX) {
                ++repeatCount;
            }
            continue;
        case '{': instant = true; continue;
        case '}': instant = false; continue;
        case '[': case ']': continue;
        case '|': barSeen = true; continue;
        default: break;
        }
        if (inRuby) {
            baseOpen = false;
            ruby.back() = c;
            ruby.push_back(0);
            continue;
        }
        ShowChar(c, barSeen);
        code = c;
        return true;
    }
    // The text ended inside a reading that no ")" closes: the reading is dropped, and a replay
    // after Rewind does not start inside it.
    inRuby = false;
    ClearRuby();
    return true;
}

bool cMsgData::NextChar(int& code) { return m_impl->Step(code); }
const uint16_t* cMsgData::GetRuby() const { return m_impl->ruby.data(); }

int cMsgData::GetCharWeight() const
{
    const impl& s = *m_impl.Get();
    if (s.instant) {
        return 0;
    }
    const int64_t weight = int64_t(kBaseWeight >> s.speedShift) * (int64_t(s.repeatCount) + 1);
    return int(std::min<int64_t>(weight, INT32_MAX));
}

bool cMsgData::IsJoined() const { return m_impl->joined; }
const char* cMsgData::GetPlainText() const { return m_impl->plainText.c_str(); }
void cMsgData::Rewind() { m_impl->position = 0; }
void cMsgData::Clear() { m_impl->Clear(); }

bool cMsgData::IsLineStartProhibited(char16_t code)
{
    static const CodeString prohibited =
        SjisToCodes("ー々ヽヾゝゞ〃、。？！」』）】ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮ");
    return prohibited.find(code) != CodeString::npos;
}
