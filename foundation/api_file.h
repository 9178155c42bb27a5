#pragma once
#include "foundation/smart_ptr.h"

#include <cstdint>

// One open file. Paths are the engine's Shift-JIS paths ('\' separators; a leading '\' marks an
// absolute Linux path). Every opening call first closes a file that is open.
class cAPI_File {
public:
    cAPI_File();
    ~cAPI_File();
    cAPI_File(const cAPI_File&) = delete;
    cAPI_File& operator=(const cAPI_File&) = delete;

    bool Create(const char* path);     // create or truncate, write access
    bool Open(const char* path);       // existing file, read access
    bool OpenWrite(const char* path);  // existing file, write access
    void Close();
    bool IsOpen() const;

    uint32_t GetSize() const;  // low 32 bits; 0 when not open
    uint32_t Tell() const;     // 0 when not open
    // Both fail only when no file is open; a position past the end is allowed.
    bool Seek(int64_t offset);
    bool Skip(int64_t offset);
    // True only when all n bytes were delivered or written.
    bool Read(void* buffer, uint32_t n);
    bool Write(const void* buffer, uint32_t n);

    class impl;

private:
    simple_ptr<impl> m_impl;
};
