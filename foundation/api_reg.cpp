/*
 * Holds one key of the key store, closing any held key before opening another. Reads copy the
 * store's answer from a temporary string into the caller's buffer.
 */
#include "foundation/api_reg.h"

#include <cstring>
#include <string>

bool cAPI_Reg::Open(platform::KeyHandle root, const char* subKey)
{
    Close();
    key = platform::OpenKey(root, subKey ? subKey : "");
    return key != 0;
}

bool cAPI_Reg::OpenSubKey(const cAPI_Reg& parent, const char* name)
{
    Close();
    if (parent.key == 0) {
        return false;
    }
    key = platform::OpenKey(parent.key, name ? name : "");
    return key != 0;
}

bool cAPI_Reg::QueryValue(const char* name, void* buffer, uint32_t& size)
{
    std::string bytes;
    if (key == 0 || !platform::QueryKeyValue(key, name ? name : "", bytes)) {
        return false;
    }
    // With size 8 and a 10-byte value, size becomes 10 and the call fails, or succeeds if buffer
    // is null.
    const bool fits = bytes.size() <= size;
    size = static_cast<uint32_t>(bytes.size());
    if (!buffer) {
        return true;
    }
    if (!fits) {
        return false;
    }
    std::memcpy(buffer, bytes.data(), bytes.size());
    return true;
}

bool cAPI_Reg::EnumKey(uint32_t index, char* name, uint32_t& size)
{
    std::string found;
    // The check leaves room for the NUL, so a 3-character name needs size 4. On failure size stays
    // as given.
    if (key == 0 || !name || !platform::EnumSubKey(key, index, found) || found.size() >= size) {
        return false;
    }
    std::memcpy(name, found.c_str(), found.size() + 1);
    size = static_cast<uint32_t>(found.size());
    return true;
}

void cAPI_Reg::Close()
{
    if (key != 0) {
        platform::CloseKey(key);
        key = 0;
    }
}
