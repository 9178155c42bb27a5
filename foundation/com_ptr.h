#pragma once
#include "platform/system/com.h"

// Holds one reference to an interface of the device object model and releases it when destroyed.
template <class T>
class com_ptr {
public:
    com_ptr() = default;
    ~com_ptr() { Release(); }
    com_ptr(const com_ptr&) = delete;
    com_ptr& operator=(const com_ptr&) = delete;

    bool IsNull() const { return iface == nullptr; }
    T* Get() const { return iface; }
    T* operator->() const { return iface; }

    bool CreateInstance(const platform::Guid& clsid, const platform::Guid& iid)
    {
        Release();
        constexpr uint32_t kAllContexts = 23;
        return platform::CoCreateInstance(clsid, nullptr, kAllContexts, iid,
                                          reinterpret_cast<void**>(&iface)) == platform::kOk;
    }

    // The slot is cleared before the old interface is released.
    void Release()
    {
        T* old = iface;
        iface = nullptr;
        if (old) {
            old->Release();
        }
    }

    // For the output argument of a creating call.
    T** GetAddress()
    {
        Release();
        return &iface;
    }

    bool QueryInterface(const platform::Guid& iid, void** out) const
    {
        if (!out || !iface) {
            return false;
        }
        return iface->QueryInterface(iid, out) == platform::kOk;
    }

private:
    T* iface = nullptr;
};
