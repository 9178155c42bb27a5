#pragma once
#include "foundation/smart_ptr.h"

#include <cstddef>
#include <functional>
#include <string>

// One configuration section: key and value texts in the order they were added, duplicates kept.
// Copies share one list, so a section handed out by the loader changes with it.
class cConfigData {
public:
    cConfigData();
    ~cConfigData();
    cConfigData(const cConfigData&) = default;
    cConfigData& operator=(const cConfigData&) = default;

    void Add(const char* key, const char* value);
    // Empties the list for every copy.
    void Clear();
    // The value of the first key equal to key ignoring ASCII case, else def itself. The text lives
    // as long as the list.
    const char* GetString(const char* key, const char* def) const;
    // def when the key is missing; 1 for "true" or "on" in any case; else the decimal value of the
    // leading blanks, sign and digits (0 without digits), held to the int range.
    int GetInt(const char* key, int def) const;
    int GetCount() const;
    // "" for an index that is not below the count.
    const char* GetKey(int index) const;
    const char* GetValue(int index) const;

    class impl;

private:
    smart_ptr<impl> m_impl;
};

// The read-only game configuration: named sections merged from "/system/config.ini" and the files
// it includes, section names ignoring ASCII case. One instance for the program, in static storage
// from the first Instance call to exit.
class cConfigLoader {
public:
    virtual ~cConfigLoader() = default;
    // Drops every section; copies of a section that observers keep stay alive on their own.
    virtual void Clear() = 0;
    // Reads a file through the whole-file loader and merges it into the sections; an include
    // section loads the files it names at once, into the same sections. False, with nothing changed
    // and nobody notified, when the file cannot be read or has 0 bytes; otherwise every observer
    // is notified and the result is true. An include of a file already being loaded, or one past
    // a depth of kMaxIncludeDepth, is skipped.
    virtual bool Load(const char* fileName) = 0;
    // True with out sharing the section's list; else false with out given an empty list of its own.
    virtual bool GetSection(const char* name, cConfigData& out) = 0;

    static cConfigLoader& Instance();

    static constexpr int kMaxIncludeDepth = 16;

    class impl;
};

// Everything that re-reads configuration values after each successful load. Registers itself on
// construction and unregisters on destruction.
class cConfigObserver {
public:
    cConfigObserver();
    virtual ~cConfigObserver();
    cConfigObserver(const cConfigObserver&) = delete;
    cConfigObserver& operator=(const cConfigObserver&) = delete;

    virtual void OnConfigLoaded() = 0;
};

// Calls OnConfigLoaded once on every registered observer, in no fixed order.
void NotifyConfigObservers();

// The configuration text format alone, with no file access. Lines before the first section header,
// comments and lines that are not pairs are skipped; every pair with a non-empty key and value
// goes to addPair with its section name, and every non-empty line of an "include" section to
// include. False when the text is empty (a NUL byte ends it).
bool ParseConfigText(const void* data, size_t size,
                     const std::function<void(const std::string& section, const std::string& key,
                                              const std::string& value)>& addPair,
                     const std::function<void(const std::string& fileName)>& include);
