#pragma once
#include "foundation/smart_ptr.h"

#include <cstdint>

// One open file. Paths are the engine's Shift-JIS paths ('\' separators; a leading '\' marks an
// absolute Linux path).
//
// Writing commits only at Close. A file made by Create is written beside its target and takes
// the target's place at Close, and only when every write succeeded and reached the disk; Close
// then answers whether the new file now stands. Without Close (the destructor, or another
// opening call on a file that is open) the new contents are dropped and the target stays as it
// was, so a writer that gives up half-way destroys nothing. Writes to a file opened with
// OpenWrite are made in place as they happen; Close answers whether they all reached the disk.
class cAPI_File {
public:
    cAPI_File();
    ~cAPI_File();
    cAPI_File(const cAPI_File&) = delete;
    cAPI_File& operator=(const cAPI_File&) = delete;

    // Each drops a file that is open first, without committing it.
    bool Create(const char* path);     // new contents for a file that may exist, write access
    bool Open(const char* path);       // existing file, read access
    bool OpenWrite(const char* path);  // existing file, write access
    // Closes the file and commits what was written (above). False when no file was open, or
    // when what was written does not stand on the disk in full.
    bool Close();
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
