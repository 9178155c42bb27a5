/*
 * Holds the configuration store. cConfigData keeps ordered key/value pairs behind a shared impl,
 * ParseConfigText splits text into sections, pairs and includes, and the loader singleton merges
 * parsed pairs into a case-insensitive map of sections. Load recurses through include lines,
 * tracking open files to stop cycles and deep nesting. Each successful Load tells every registered
 * observer, held in a static set, to re-read its values.
 */
#include "foundation/config.h"

#include "foundation/buf.h"
#include "foundation/path_map.h"
#include "foundation/sjis.h"
#include "foundation/str_to_int.h"
#include "foundation/str_util.h"
#include "foundation/string_list.h"
#include "foundation/whole_file.h"

#include <map>
#include <set>
#include <utility>
#include <vector>

class cConfigData::impl {
public:
    std::vector<std::pair<std::string, std::string>> pairs;
};

namespace {

const std::pair<std::string, std::string>* PairAt(const cConfigData::impl& data, int index)
{
    // A negative index and any index at or past the count both give null, which GetKey and
    // GetValue turn into an empty text.
    if (index < 0 || static_cast<size_t>(index) >= data.pairs.size()) {
        return nullptr;
    }
    return &data.pairs[static_cast<size_t>(index)];
}

bool IsSectionEnd(char16_t code)
{
    return code == u';' || code == u']';
}

// The name in a header line after its "[". Searched by character, so a double-byte character
// whose trail byte is 0x5D is not taken for the closing bracket.
std::string SectionName(const char* afterBracket)
{
    CodeString codes = SjisToCodes(afterBracket);
    for (size_t i = 0; i < codes.size(); ++i) {
        if (IsSectionEnd(codes[i])) {
            return StrTrim(CodesToSjis(std::u16string_view(codes).substr(0, i)));
        }
    }
    // Without a ']' or ';', the whole rest of the line, untrimmed, becomes the name.
    return afterBracket;
}

std::set<cConfigObserver*>& Observers()
{
    static std::set<cConfigObserver*> observers;
    return observers;
}

}  // namespace

cConfigData::cConfigData() : m_impl(new impl) {}

cConfigData::~cConfigData() = default;

void cConfigData::Add(const char* key, const char* value)
{
    // Null texts are stored as empty ones, so stored pairs never hold a null.
    m_impl->pairs.emplace_back(key ? key : "", value ? value : "");
}

void cConfigData::Clear()
{
    m_impl->pairs.clear();
}

const char* cConfigData::GetString(const char* key, const char* def) const
{
    for (const auto& pair : m_impl->pairs) {
        // This is a linear scan, so later duplicates of a key are reachable only by index through
        // GetKey and GetValue.
        if (StrEqualNoCase(pair.first.c_str(), key)) {
            return pair.second.c_str();
        }
    }
    return def;
}

int cConfigData::GetInt(const char* key, int def) const
{
    const char* value = GetString(key, nullptr);
    if (!value) {
        return def;
    }
    if (StrEqualNoCase(value, "true") || StrEqualNoCase(value, "on")) {
        return 1;
    }
    // Only "true" and "on" map to 1; every other text, such as "off", is left to StrToInt.
    return StrToInt(value);
}

int cConfigData::GetCount() const
{
    return static_cast<int>(m_impl->pairs.size());
}

const char* cConfigData::GetKey(int index) const
{
    const auto* pair = PairAt(*m_impl.Get(), index);
    return pair ? pair->first.c_str() : "";
}

const char* cConfigData::GetValue(int index) const
{
    const auto* pair = PairAt(*m_impl.Get(), index);
    return pair ? pair->second.c_str() : "";
}

bool ParseConfigText(const void* data, size_t size,
                     const std::function<void(const std::string&, const std::string&, const std::string&)>& addPair,
                     const std::function<void(const std::string&)>& include)
{
    cStringList lines;
    if (!lines.Load(data, size)) {
        return false;
    }
    std::string section;
    for (int i = 0; i < lines.GetCount(); ++i) {
        const char* line = lines.GetLine(i);
        // The comment and header tests look only at the first byte, so a line indented before ';'
        // or '[' is not treated as either.
        if (line[0] == ';') {
            continue;
        }
        if (line[0] == '[') {
            section = SectionName(line + 1);
            continue;
        }
        if (section.empty()) {
            continue;
        }
        if (StrEqualNoCase(section.c_str(), "include")) {
            std::string name = StrTrim(line);
            if (!name.empty()) {
                include(name);
            }
            continue;
        }
        std::string rest = line;
        std::string key = StrSplit(rest, "=");
        // A line without both a key and a value is dropped silently.
        if (!key.empty() && !rest.empty()) {
            addPair(section, key, rest);
        }
    }
    return true;
}

class cConfigLoader::impl : public cConfigLoader {
public:
    void Clear() override { sections.clear(); }

    bool Load(const char* fileName) override
    {
        if (!fileName) {
            return false;
        }
        // Files being loaded, by mapped name: an include of one of them would never end.
        std::string mapped;
        cPathMap::Map(fileName, mapped);
        for (const std::string& open : loading) {
            if (StrEqualNoCase(open, mapped)) {
                return false;
            }
        }
        // This is checked before the push, so a load entered with 17 files already open fails, and
        // at most 17 are open at once.
        if (loading.size() > static_cast<size_t>(kMaxIncludeDepth)) {
            return false;
        }
        cBuf buffer;
        if (!LoadWholeFile(buffer, fileName)) {
            return false;
        }
        // Pushed only after the file was read, so a file that cannot be read leaves the list
        // unchanged.
        loading.push_back(mapped);
        bool loaded = ParseConfigText(
            buffer.GetData(), buffer.GetSize(),
            [this](const std::string& section, const std::string& key, const std::string& value) {
                auto at = sections.find(section);
                if (at == sections.end()) {
                    at = sections.emplace(section, cConfigData()).first;
                }
                at->second.Add(key.c_str(), value.c_str());
            },
            [this](const std::string& name) { Load(name.c_str()); });
        loading.pop_back();
        if (loaded) {
            // Runs once per file, so observers are also told after each successful nested include,
            // before the outer file finishes.
            NotifyConfigObservers();
        }
        return loaded;
    }

    bool GetSection(const char* name, cConfigData& out) override
    {
        auto at = sections.find(name ? name : "");
        if (at == sections.end()) {
            // Assigning a fresh object gives out its own empty list rather than clearing one it
            // may share.
            out = cConfigData();
            return false;
        }
        out = at->second;
        return true;
    }

private:
    std::map<std::string, cConfigData, str_cmpi> sections;
    std::vector<std::string> loading;
};

cConfigLoader& cConfigLoader::Instance()
{
    static impl instance;
    return instance;
}

cConfigObserver::cConfigObserver()
{
    Observers().insert(this);
}

cConfigObserver::~cConfigObserver()
{
    Observers().erase(this);
}

void NotifyConfigObservers()
{
    // An observer may come or go while others are told (one built lazily inside a callback):
    // walk a copy and skip whoever is gone.
    std::vector<cConfigObserver*> snapshot(Observers().begin(), Observers().end());
    for (cConfigObserver* observer : snapshot) {
        // Skips observers destroyed by an earlier callback, since a copied pointer may dangle.
        if (Observers().count(observer)) {
            observer->OnConfigLoaded();
        }
    }
}
