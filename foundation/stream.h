#pragma once
#include "foundation/smart_ptr.h"

#include <cstdint>
#include <string>

// A byte stream. Copies share one implementation object: its position, its data and, for a file,
// the open file. Single-threaded per stream.
//
// A file stream commits only at Close, which any copy may call: a file made with kCreate takes
// its target's place then, and only when every write succeeded and reached the disk, and Close
// answers whether it now stands. When the last copy goes without Close, the new contents are
// dropped and the target stays as it was. So every writer ends with Close and reports its
// result; a writer that gives up half-way destroys nothing.
class cStream {
public:
    // Seek origins. The memory-backed kinds take any other value as kSeekCurrent; a file stream
    // refuses it.
    static constexpr uint8_t kSeekStart = 0;
    static constexpr uint8_t kSeekCurrent = 1;
    static constexpr uint8_t kSeekEnd = 2;

    // File opening modes.
    static constexpr int kCreate = 0;     // create or truncate, write access
    static constexpr int kOpenRead = 1;   // existing file, read access
    static constexpr int kOpenWrite = 2;  // existing file, write access

    class impl {
    public:
        virtual ~impl() = default;
        virtual uint32_t GetSize() const = 0;
        // Never below 0: a file positioned past its end has nothing remaining.
        virtual uint32_t GetRemaining() const = 0;
        virtual bool Seek(uint8_t origin, int64_t offset) = 0;
        virtual bool Read(void* buffer, uint32_t n) = 0;
        virtual bool Write(const void* buffer, uint32_t n) = 0;
        virtual bool ReadByte(char& byte) = 0;
        virtual bool WriteByte(uint8_t byte) = 0;
        virtual bool Close() = 0;
    };

    // An empty growable stream in memory.
    cStream();
    // The caller's block, which must outlive every copy of the stream; it never grows.
    cStream(void* memory, uint32_t size);
    // A file (kCreate, kOpenRead or kOpenWrite). Whether it opened is not reported: a stream whose
    // file did not open has size 0 and fails every read, write and seek.
    cStream(int mode, const char* path);
    // A private copy of the next n bytes of source, which moves on by n. When source holds fewer
    // than n bytes nothing is read and the copy is empty.
    cStream(cStream& source, uint32_t n);
    ~cStream();
    cStream(const cStream&) = default;
    cStream& operator=(const cStream&) = default;

    uint32_t GetSize() const;
    uint32_t GetRemaining() const;
    // Memory-backed kinds: the target (from the start, the current position or the end) must lie
    // within 0..size, else nothing moves. Files: any target the file system accepts.
    bool Seek(uint8_t origin, int64_t offset);
    // All or nothing on the memory-backed kinds. A short file read fails with the bytes it got in
    // the buffer and the position moved past them.
    bool Read(void* buffer, uint32_t n);
    bool Write(const void* buffer, uint32_t n);
    bool ReadByte(char& byte);
    bool WriteByte(uint8_t byte);
    // Files: closes the file for every copy and commits what was written (above); afterwards
    // every read, write and seek fails. False when the file did not open, was closed already, or
    // what was written does not stand on the disk in full. The memory-backed kinds have nothing
    // to commit: true, and they stay usable.
    bool Close();

private:
    smart_ptr<impl> m_impl;
};

// Integers are stored most significant byte first. A failed read stops at the failed byte; the
// bytes read before it are already stored in their places in the target.
bool ReadBE32(cStream& stream, uint32_t& value);
bool ReadBE32(cStream& stream, int32_t& value);
bool ReadBE16(cStream& stream, uint16_t& value);
bool WriteBE32(cStream& stream, uint32_t value);
bool WriteBE32(cStream& stream, int32_t value);
bool WriteBE16(cStream& stream, uint16_t value);

// A length byte, then that many bytes; the buffer receives them and a NUL.
bool ReadString8(cStream& stream, char (&buffer)[256]);
// False for a null text or one of 256 bytes or more; the NUL is not written.
bool WriteString8(cStream& stream, const char* text);

// A 16-bit length, then that many bytes. On failure the text holds what was read so far.
bool ReadString16(cStream& stream, std::string& text);
// The length is stored modulo 65536 and only that many leading bytes follow, so a text of 64 KiB
// or more is written cut, and whatever was written reads back.
bool WriteString16(cStream& stream, const std::string& text);

// Moves n bytes (at least 1) from source to destination through a heap buffer.
bool CopyStream(cStream& destination, cStream& source, uint32_t n);
