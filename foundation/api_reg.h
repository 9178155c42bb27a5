#pragma once
#include "platform/files/key_store.h"

#include <cstdint>

// One key of the read-only key store, held open until Close or destruction. Nothing is ever
// written. Texts are Shift-JIS; main thread only.
class cAPI_Reg {
public:
    cAPI_Reg() = default;
    ~cAPI_Reg() { Close(); }
    cAPI_Reg(const cAPI_Reg&) = delete;
    cAPI_Reg& operator=(const cAPI_Reg&) = delete;

    // root: platform::kLocalMachine and its kind; subKey '\'-separated. A key still held is
    // closed first.
    bool Open(platform::KeyHandle root, const char* subKey);
    // A subkey of an opened parent.
    bool OpenSubKey(const cAPI_Reg& parent, const char* name);
    // Copies the value's bytes (a text with its NUL) into buffer; size is the buffer's bytes on
    // entry and the value's bytes on return. A buffer too small fails, with size set to what the
    // value needs; a null buffer only asks for the size. The value's type is not checked.
    bool QueryValue(const char* name, void* buffer, uint32_t& size);
    // The name of the subkey of an index, NUL-terminated; size is the buffer's characters on
    // entry and the name's length without its NUL on return. A buffer too small fails.
    bool EnumKey(uint32_t index, char* name, uint32_t& size);
    void Close();

private:
    platform::KeyHandle key = 0;
};
