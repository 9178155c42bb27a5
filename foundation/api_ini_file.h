#pragma once
#include <string>

// One profile (INI) file and the section the following calls work on. Texts are CP932; the
// path is an engine path. Every call reads or rewrites the file afresh.
class cAPI_IniFile {
public:
    explicit cAPI_IniFile(const char* path);

    void SetSection(const char* name);

    // Values longer than 259 bytes are cut; a null default reads as "".
    std::string ReadString(const char* key, const char* fallback) const;
    int ReadInt(const char* key, int fallback) const;
    // False when the file could not be rewritten; the previous file stays then.
    bool WriteString(const char* key, const char* text);
    bool WriteInt(const char* key, int value);

private:
    std::string path;
    std::string section;
};
