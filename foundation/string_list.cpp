/*
 * cStringList splits a loaded text into trimmed lines kept in its impl's vector. cParams holds
 * tokens that StrTokenize fills or that Add appends one by one. Both hand out pointers into their
 * strings and answer "" for any index InRange rejects.
 */
#include "foundation/string_list.h"

#include "foundation/str_util.h"

#include <cstdint>
#include <limits>
#include <utility>

class cStringList::impl {
public:
    std::vector<std::string> lines;
};

namespace {

bool IsSpaceOrTab(char c)
{
    return c == ' ' || c == '\t';
}

// index is taken as unsigned, so a negative one is past every list.
bool InRange(int index, size_t count)
{
    // With a count of 3, index -1 becomes 4294967295 and fails, just as 3 does.
    return static_cast<uint32_t>(index) < count;
}

}  // namespace

cStringList::cStringList() : m_impl(new impl) {}

cStringList::~cStringList() = default;

bool cStringList::Load(const void* data, size_t length)
{
    Clear();
    if (!data || length == 0 || length > static_cast<size_t>(std::numeric_limits<int>::max())) {
        return false;
    }
    std::string_view text(static_cast<const char*>(data), length);
    // find gives npos when there is no NUL, and substr(0, npos) keeps the whole text.
    text = text.substr(0, text.find('\0'));
    std::vector<std::string>& lines = m_impl->lines;
    size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && IsSpaceOrTab(text[at])) {
            ++at;
        }
        size_t begin = at;
        size_t end = text.find_first_of("\r\n", at);
        if (end == std::string_view::npos) {
            end = text.size();
            at = end;
        } else {
            at = end + 1;
            // CR LF is consumed as one break, so "a\r\n\nb" gives "a", "" and "b". The loop stops
            // once at reaches the end, which is why a final break adds no empty line.
            if (text[end] == '\r' && at < text.size() && text[at] == '\n') {
                ++at;
            }
        }
        // Trailing spaces and tabs go before the break. On a blank line the leading skip already
        // reached the break, so end equals begin and the line is kept as "".
        while (end > begin && IsSpaceOrTab(text[end - 1])) {
            --end;
        }
        lines.emplace_back(text.substr(begin, end - begin));
    }
    return true;
}

void cStringList::Clear()
{
    m_impl->lines.clear();
}

const char* cStringList::GetLine(int index) const
{
    const std::vector<std::string>& lines = m_impl->lines;
    return InRange(index, lines.size()) ? lines[static_cast<uint32_t>(index)].c_str() : "";
}

int cStringList::GetCount() const
{
    return static_cast<int>(m_impl->lines.size());
}

cParams::cParams() = default;

cParams::cParams(std::string_view text, const char* separators)
{
    Parse(text, separators);
}

cParams::~cParams() = default;

void cParams::Parse(std::string_view text, const char* separators)
{
    // Earlier tokens, including captures added by Add, are replaced rather than kept.
    StrTokenize(tokens, text, separators);
}

int cParams::Count() const
{
    return static_cast<int>(tokens.size());
}

const char* cParams::Get(int index) const
{
    return InRange(index, tokens.size()) ? tokens[static_cast<uint32_t>(index)].c_str() : "";
}

void cParams::Add(std::string token)
{
    tokens.push_back(std::move(token));
}
