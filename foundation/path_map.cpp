/*
 * Keeps the "PathMap" rules in a lazily built impl, which reads them from the configuration when
 * it is made and again in each OnConfigLoaded. Map applies them to names after folding both
 * separators to '/'.
 */
#include "foundation/path_map.h"

#include "foundation/config.h"
#include "foundation/sjis.h"
#include "foundation/str_util.h"
#include "foundation/string_list.h"

#include <vector>

class cPathMap::impl : public cConfigObserver {
public:
    struct cMaskData {
        std::string mask;
        std::string replacement;
    };

    impl() { OnConfigLoaded(); }

    void OnConfigLoaded() override
    {
        cConfigData section;
        cConfigLoader::Instance().GetSection("PathMap", section);
        // Cleared first, so a reload replaces the rules instead of adding to them. The section's
        // pair order is the order Map tries them in, and the first match wins.
        rules.clear();
        for (int i = 0; i < section.GetCount(); ++i) {
            rules.push_back({section.GetKey(i), section.GetValue(i)});
        }
    }

    std::vector<cMaskData> rules;
};

void StrReplaceChar(std::string& text, char from, char to)
{
    CodeString codes = SjisToCodes(text);
    for (char16_t& code : codes) {
        // Only a single-byte code can equal from, since a double-byte code always has its lead
        // byte in the high half.
        if (code == static_cast<unsigned char>(from)) {
            code = static_cast<unsigned char>(to);
        }
    }
    text = CodesToSjis(codes);
}

cPathMap::impl& cPathMap::Instance()
{
    static impl instance;
    return instance;
}

bool cPathMap::Map(const char* name, std::string& out)
{
    if (!name) {
        return false;
    }
    out = name;
    // Folded to '/' first, so masks written with '/' match names given with either separator, and
    // the literal check below sees both forms.
    StrReplaceChar(out, '\\', '/');
    if (!out.empty() && out[0] == '/') {
        out.erase(0, 1);
        StrReplaceChar(out, '/', '\\');
        return true;
    }
    for (const impl::cMaskData& rule : Instance().rules) {
        cParams captures;
        if (WildcardMatch(rule.mask.c_str(), out.c_str(), true, &captures)) {
            ExpandParams(out, rule.replacement.c_str(), captures);
            StrReplaceChar(out, '/', '\\');
            return true;
        }
    }
    StrReplaceChar(out, '/', '\\');
    return false;
}
