#pragma once
#include <cstdint>

// A zero-filled heap buffer whose data pointer is aligned to 8 bytes. Whole files, pack entries,
// version resources and decoded sound travel in it. Never copied.
class cBuf {
public:
    cBuf() = default;
    explicit cBuf(uint32_t size) { Allocate(size); }
    ~cBuf() { Free(); }
    cBuf(const cBuf&) = delete;
    cBuf& operator=(const cBuf&) = delete;

    // Drops the old contents; false for 0 bytes or when memory runs out (the buffer is empty then).
    bool Allocate(uint32_t size);
    void Free();

    void* GetData() const { return data; }
    uint32_t GetSize() const { return size; }

private:
    void* raw = nullptr;
    void* data = nullptr;
    uint32_t size = 0;
};
