#pragma once
#include "foundation/buf.h"

#include <cstdint>
#include <string>

// The version block of a program file: its texts ("FileVersion", "ProductVersion", ...) under
// its first language and code page.
class cAPI_Version {
public:
    cAPI_Version() = default;
    ~cAPI_Version() = default;
    cAPI_Version(const cAPI_Version&) = delete;
    cAPI_Version& operator=(const cAPI_Version&) = delete;

    // path is an engine path; null reads the running program. False leaves nothing loaded.
    bool Load(const char* path);
    // False for a null name, when nothing is loaded or when the block has no such text.
    bool GetString(std::string& out, const char* name) const;
    void Clear();

private:
    cBuf data;             // the whole block
    uint32_t translation = 0;  // (language << 16) | code page; 0 when nothing is loaded
};
