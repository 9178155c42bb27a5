#pragma once
#include <string>

// An address with its %XX escapes turned back into bytes.
inline std::string Unescaped(const std::string& address)
{
    std::string bytes;
    for (size_t i = 0; i < address.size(); ++i) {
        if (address[i] == '%' && i + 2 < address.size()) {
            bytes += static_cast<char>(std::stoi(address.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            bytes += address[i];
        }
    }
    return bytes;
}
