#pragma once
#include <string>

// One profile (INI) file and the section the following calls work on. Texts are CP932; the
// path is an engine path. Every call reads or rewrites the file afresh, unless writes are held.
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

    // After Hold, writes gather over the file's text as it is now (reads see them), and Commit
    // writes them all in one replacement of the file: true only when the file now holds every
    // one. A write that failed in between, or a file that could not be read at Hold, fails
    // Commit and leaves the file as it was. Commit ends the holding either way (without Hold it
    // is false); a file object that goes while holding writes nothing.
    void Hold();
    bool Commit();

private:
    std::string path;
    std::string section;
    bool holding = false;
    bool heldFailed = false;  // a held write, or reading the file at Hold, went wrong
    std::string held;         // the file's text with the held writes
};
