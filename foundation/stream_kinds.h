#pragma once
// The four implementations behind cStream, each a class template over cStream::impl. Only
// stream.cpp instantiates them.
#include "foundation/api_file.h"
#include "foundation/stream.h"

#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

// Seek of the memory-backed kinds: the target must lie within 0..size. Computed without
// forming base + offset, so no offset can wrap into range.
inline bool SeekWithin(uint32_t& position, uint32_t size, uint8_t origin, int64_t offset)
{
    int64_t base = origin == cStream::kSeekStart ? 0 : origin == cStream::kSeekEnd ? size : position;
    if (offset < -base || offset > static_cast<int64_t>(size) - base) {
        return false;
    }
    position = static_cast<uint32_t>(base + offset);
    return true;
}

// A growable byte sequence owned by the stream. Writing past the end grows it (new bytes 0).
template <class Base>
class cStreamBuf : public Base {
public:
    uint32_t GetSize() const override { return static_cast<uint32_t>(bytes.size()); }
    uint32_t GetRemaining() const override { return GetSize() - position; }
    bool Seek(uint8_t origin, int64_t offset) override { return SeekWithin(position, GetSize(), origin, offset); }

    bool Read(void* buffer, uint32_t n) override
    {
        if (!buffer || n > GetRemaining()) {
            return false;
        }
        std::memcpy(buffer, bytes.data() + position, n);
        position += n;
        return true;
    }

    bool Write(const void* buffer, uint32_t n) override
    {
        if (!buffer || !Reserve(n)) {
            return false;
        }
        std::memcpy(bytes.data() + position, buffer, n);
        position += n;
        return true;
    }

    bool ReadByte(char& byte) override
    {
        if (position >= GetSize()) {
            return false;
        }
        byte = static_cast<char>(bytes[position++]);
        return true;
    }

    bool WriteByte(uint8_t byte) override
    {
        if (!Reserve(1)) {
            return false;
        }
        bytes[position++] = byte;
        return true;
    }

    bool Close() override { return true; }

private:
    // Makes room for n bytes at the position. The size is kept below 4 GiB so that it and the
    // position stay 32-bit; running out of memory is a failed write, never an exception.
    bool Reserve(uint32_t n)
    {
        uint64_t end = static_cast<uint64_t>(position) + n;
        if (end <= bytes.size()) {
            return true;
        }
        if (end > UINT32_MAX) {
            return false;
        }
        try {
            bytes.resize(end, 0);
        } catch (const std::bad_alloc&) {
            return false;
        }
        return true;
    }

    std::vector<uint8_t> bytes;
    uint32_t position = 0;
};

// A fixed block of the caller's memory; it never grows.
template <class Base>
class cStreamMemory : public Base {
public:
    cStreamMemory(void* data, uint32_t size) : data(static_cast<uint8_t*>(data)), size(size) {}

    uint32_t GetSize() const override { return size; }
    uint32_t GetRemaining() const override { return size - position; }
    bool Seek(uint8_t origin, int64_t offset) override { return SeekWithin(position, size, origin, offset); }

    bool Read(void* buffer, uint32_t n) override
    {
        if (!buffer || n > size - position) {
            return false;
        }
        std::memcpy(buffer, data + position, n);
        position += n;
        return true;
    }

    bool Write(const void* buffer, uint32_t n) override
    {
        if (!buffer || n > size - position) {
            return false;
        }
        std::memcpy(data + position, buffer, n);
        position += n;
        return true;
    }

    bool ReadByte(char& byte) override
    {
        if (position >= size) {
            return false;
        }
        byte = static_cast<char>(data[position++]);
        return true;
    }

    bool WriteByte(uint8_t byte) override
    {
        if (position >= size) {
            return false;
        }
        data[position++] = byte;
        return true;
    }

    bool Close() override { return true; }

protected:
    uint8_t* data;
    uint32_t size;
    uint32_t position = 0;
};

// A private copy of the next n bytes of another stream; it does not refer to the source after
// construction.
template <class Base>
class cStreamCash : public cStreamMemory<Base> {
public:
    cStreamCash(cStream& source, uint32_t n) : cStreamMemory<Base>(nullptr, 0)
    {
        // A length the source cannot satisfy would only make a block of zeros; refusing it
        // keeps an unchecked hostile length from allocating gigabytes.
        if (n == 0 || n > source.GetRemaining()) {
            return;
        }
        copy = new (std::nothrow) uint8_t[n]();
        if (!copy) {
            return;
        }
        source.Read(copy, n);
        this->data = copy;
        this->size = n;
    }
    ~cStreamCash() override { delete[] copy; }
    cStreamCash(const cStreamCash&) = delete;
    cStreamCash& operator=(const cStreamCash&) = delete;

private:
    uint8_t* copy = nullptr;
};

// A file on disk through cAPI_File. Close commits; the last holder going without it drops
// what was written.
template <class Base>
class cStreamFile : public Base {
public:
    cStreamFile(int mode, const char* path)
    {
        switch (mode) {
        case cStream::kCreate:
            file.Create(path);
            break;
        case cStream::kOpenRead:
            file.Open(path);
            break;
        case cStream::kOpenWrite:
            file.OpenWrite(path);
            break;
        default:
            break;
        }
    }

    uint32_t GetSize() const override { return file.GetSize(); }

    uint32_t GetRemaining() const override
    {
        uint32_t size = file.GetSize();
        uint32_t position = file.Tell();
        return position < size ? size - position : 0;
    }

    bool Seek(uint8_t origin, int64_t offset) override
    {
        switch (origin) {
        case cStream::kSeekStart:
            return file.Seek(offset);
        case cStream::kSeekCurrent:
            return file.Skip(offset);
        case cStream::kSeekEnd: {
            int64_t size = file.GetSize();
            if (offset > INT64_MAX - size) {
                return false;
            }
            return file.Seek(offset + size);
        }
        default:
            return false;
        }
    }

    bool Read(void* buffer, uint32_t n) override { return file.Read(buffer, n); }
    bool Write(const void* buffer, uint32_t n) override { return file.Write(buffer, n); }
    bool ReadByte(char& byte) override { return file.Read(&byte, 1); }
    bool WriteByte(uint8_t byte) override { return file.Write(&byte, 1); }
    bool Close() override { return file.Close(); }

private:
    cAPI_File file;
};
