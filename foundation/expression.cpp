#include "foundation/expression.h"

#include "foundation/debug_log.h"
#include "foundation/sjis.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

enum Token : int32_t {
    kEnd = 0,
    kWord = 1,
    kOpen = 2,
    kNot = 3,
    kNegate = 4,
    kMul = 5,
    kDiv = 6,
    kMod = 7,
    kAdd = 8,
    kSub = 9,
    kGreater = 10,
    kGreaterEqual = 11,
    kLess = 12,
    kLessEqual = 13,
    kEqual = 14,
    kNotEqual = 15,
    kAnd = 16,
    kOr = 17,
};

// Deeper "(" nesting fails instead of exhausting the stack.
constexpr int kMaxDepth = 256;

// An operand holds its value, an operator its token code.
struct Item {
    bool op;
    int32_t value;
};

// The binary operators of each precedence pass, tightest first.
struct Pass {
    Token first;
    Token last;
};
constexpr Pass kPasses[] = {
    {kMul, kMod}, {kAdd, kSub}, {kGreater, kLessEqual}, {kEqual, kNotEqual}, {kAnd, kAnd}, {kOr, kOr},
};

bool IsSeparator(char16_t c)
{
    switch (c) {
    case u' ': case u'\t': case u'+': case u'-': case u'*': case u'/': case u'%': case u'&':
    case u'|': case u'!': case u'=': case u'<': case u'>': case u'(': case u')':
        return true;
    default:
        return false;
    }
}

// Arithmetic goes through uint32_t so that overflow wraps as on the original 32-bit machine.
int32_t Wrap(uint32_t v)
{
    return static_cast<int32_t>(v);
}

// Decimal digits only; larger values than 32 bits hold stop at INT32_MAX, as the original 32-bit
// atol does.
bool ParseNumber(const std::string& word, int32_t& value)
{
    int64_t n = 0;
    for (char c : word) {
        if (c < '0' || c > '9') {
            return false;
        }
        n = n * 10 + (c - '0');
        if (n > std::numeric_limits<int32_t>::max()) {
            n = std::numeric_limits<int32_t>::max();
        }
    }
    value = static_cast<int32_t>(n);
    return true;
}

// a = a op b; false for a zero divisor. INT32_MIN / -1 gives INT32_MIN and INT32_MIN % -1 gives 0.
bool Apply(int32_t& a, int32_t op, int32_t b)
{
    switch (op) {
    case kMul: a = Wrap(static_cast<uint32_t>(a) * static_cast<uint32_t>(b)); return true;
    case kDiv:
    case kMod:
        if (b == 0) {
            DebugLog("警告／演算：０除算");
            return false;
        }
        if (b == -1) {
            a = op == kDiv ? Wrap(0u - static_cast<uint32_t>(a)) : 0;
        } else {
            a = op == kDiv ? a / b : a % b;
        }
        return true;
    case kAdd: a = Wrap(static_cast<uint32_t>(a) + static_cast<uint32_t>(b)); return true;
    case kSub: a = Wrap(static_cast<uint32_t>(a) - static_cast<uint32_t>(b)); return true;
    case kGreater: a = a > b; return true;
    case kGreaterEqual: a = a >= b; return true;
    case kLess: a = a < b; return true;
    case kLessEqual: a = a <= b; return true;
    case kEqual: a = a == b; return true;
    case kNotEqual: a = a != b; return true;
    case kAnd: a = a != 0 && b != 0; return true;
    case kOr: a = a != 0 || b != 0; return true;
    default: return false;
    }
}

class cEvaluator {
public:
    cEvaluator(const CodeString& text, const ExprLookupFn& lookup) : text(text), lookup(lookup) {}

    // One level, up to the end of the text, a CR or LF, or its own ")".
    bool Level(int depth, int32_t& result);

private:
    Token Next(std::string& word);
    bool Operand(const std::string& word, int32_t& value) const;

    const CodeString& text;
    const ExprLookupFn& lookup;
    size_t pos = 0;
};

Token cEvaluator::Next(std::string& word)
{
    while (pos < text.size() && (text[pos] == u' ' || text[pos] == u'\t')) {
        ++pos;
    }
    if (pos >= text.size() || text[pos] == u'\r' || text[pos] == u'\n') {
        return kEnd;
    }
    auto followedBy = [this](char16_t c) {
        if (pos < text.size() && text[pos] == c) {
            ++pos;
            return true;
        }
        return false;
    };
    switch (text[pos++]) {
    case u')': return kEnd;
    case u'!': return followedBy(u'=') ? kNotEqual : kNot;
    case u'<': return followedBy(u'=') ? kLessEqual : kLess;
    case u'>': return followedBy(u'=') ? kGreaterEqual : kGreater;
    case u'=': followedBy(u'='); return kEqual;
    case u'&': return kAnd;
    case u'|': return kOr;
    case u'%': return kMod;
    case u'*': return kMul;
    case u'+': return kAdd;
    case u'-': return kSub;
    case u'/': return kDiv;
    case u'(': return kOpen;
    default: break;
    }
    // A word runs to the next separator; CR and LF inside it belong to it.
    size_t start = pos - 1;
    while (pos < text.size() && !IsSeparator(text[pos])) {
        ++pos;
    }
    word = CodesToSjis(std::u16string_view(text).substr(start, pos - start));
    return kWord;
}

bool cEvaluator::Operand(const std::string& word, int32_t& value) const
{
    if (ParseNumber(word, value)) {
        return true;
    }
    int resolved = 0;
    if (!lookup || !lookup(word.c_str(), resolved)) {
        return false;
    }
    value = resolved;
    return true;
}

bool cEvaluator::Level(int depth, int32_t& result)
{
    std::vector<Item> items;
    for (;;) {
        std::string word;
        Token token = Next(word);
        if (token == kEnd) {
            break;
        }
        int32_t value = 0;
        if (token == kWord) {
            if (!Operand(word, value)) {
                return false;
            }
            items.push_back({false, value});
        } else if (token == kOpen) {
            if (depth >= kMaxDepth || !Level(depth + 1, value)) {
                return false;
            }
            items.push_back({false, value});
        } else if (token == kSub && (items.empty() || items.back().op)) {
            items.push_back({true, kNegate});
        } else {
            items.push_back({true, token});
        }
    }

    // Unary operators, from the last item back: each "!" or unary "-" directly before an operand
    // (after everything to its right has been applied) folds into it, so "!-x" is !(-x).
    std::vector<Item> reversed;
    reversed.reserve(items.size());
    for (size_t i = items.size(); i-- > 0;) {
        const Item& item = items[i];
        bool unary = item.op && (item.value == kNot || item.value == kNegate);
        if (unary && !reversed.empty() && !reversed.back().op) {
            int32_t& v = reversed.back().value;
            v = item.value == kNot ? (v == 0) : Wrap(0u - static_cast<uint32_t>(v));
        } else {
            reversed.push_back(item);
        }
    }
    items.assign(reversed.rbegin(), reversed.rend());

    if (items.empty() || items.front().op) {
        return false;
    }
    for (const Pass& pass : kPasses) {
        // The cursor is rest.back(); the pair after it must be operator, operand.
        std::vector<Item> rest;
        rest.reserve(items.size());
        rest.push_back(items[0]);
        size_t i = 1;
        for (; i + 1 < items.size(); i += 2) {
            const Item& op = items[i];
            const Item& rhs = items[i + 1];
            if (!op.op || rhs.op) {
                return false;
            }
            if (op.value >= pass.first && op.value <= pass.last) {
                if (!Apply(rest.back().value, op.value, rhs.value)) {
                    return false;
                }
            } else {
                rest.push_back(op);
                rest.push_back(rhs);
            }
        }
        rest.insert(rest.end(), items.begin() + static_cast<std::ptrdiff_t>(i), items.end());
        items.swap(rest);
    }
    if (items.size() != 1) {
        return false;
    }
    result = items[0].value;
    return true;
}

}  // namespace

bool EvalExpression(int& out, const char* text, const ExprLookupFn& lookup)
{
    out = 0;
    CodeString codes = SjisToCodes(text ? text : "");
    cEvaluator evaluator(codes, lookup);
    int32_t value = 0;
    if (!evaluator.Level(0, value)) {
        return false;
    }
    out = value;
    return true;
}
