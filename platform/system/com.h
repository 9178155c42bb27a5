#pragma once
#include <cstdint>
#include <cstring>

// The small object model the display and sound devices are reached through: reference-counted
// interfaces found by identifier, and classes made by a factory registered under a class id.
namespace platform {

struct Guid {
    uint32_t data1;
    uint16_t data2;
    uint16_t data3;
    uint8_t data4[8];
    bool operator==(const Guid& o) const { return std::memcmp(this, &o, sizeof(Guid)) == 0; }
};

using HResult = int32_t;
inline constexpr HResult kOk = 0;
inline constexpr HResult kNoInterface = static_cast<HResult>(0x80004002u);
inline constexpr HResult kClassNotRegistered = static_cast<HResult>(0x80040154u);
inline constexpr HResult kNoAggregation = static_cast<HResult>(0x80040110u);
inline constexpr HResult kInvalidArg = static_cast<HResult>(0x80070057u);

class IUnknown {
public:
    virtual HResult QueryInterface(const Guid& iid, void** out) = 0;
    virtual uint32_t AddRef() = 0;
    virtual uint32_t Release() = 0;

protected:
    ~IUnknown() = default;
};

// Makes a new object and returns its interface iid in *out (with one reference).
using ClassFactory = HResult (*)(const Guid& iid, void** out);

// A later registration of the same class id replaces the earlier one.
void RegisterClassFactory(const Guid& clsid, ClassFactory factory);
HResult CoCreateInstance(const Guid& clsid, IUnknown* outer, uint32_t context, const Guid& iid, void** out);

}  // namespace platform
