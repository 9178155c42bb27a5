/*
 * Keeps a process-wide, mutex-guarded list of class ids and their factories. CoCreateInstance
 * finds the factory and lets it make the object, and refuses aggregation.
 */
#include "platform/system/com.h"

#include <mutex>
#include <utility>
#include <vector>

namespace platform {
namespace {

struct Registry {
    std::mutex lock;
    std::vector<std::pair<Guid, ClassFactory>> classes;
};

Registry& GetRegistry()
{
    // Built on first use, so a registration made from another file's static initializer finds it
    // ready.
    static Registry registry;
    return registry;
}

}  // namespace

void RegisterClassFactory(const Guid& clsid, ClassFactory factory)
{
    Registry& r = GetRegistry();
    std::lock_guard guard(r.lock);
    for (auto& entry : r.classes) {
        if (entry.first == clsid) {
            entry.second = factory;
            return;
        }
    }
    r.classes.emplace_back(clsid, factory);
}

HResult CoCreateInstance(const Guid& clsid, IUnknown* outer, uint32_t, const Guid& iid, void** out)
{
    if (!out) {
        return kInvalidArg;
    }
    *out = nullptr;
    if (outer) {
        return kNoAggregation;
    }
    // The factory is copied out and called after the lock is released, so a factory that itself
    // creates or registers classes does not deadlock.
    ClassFactory factory = nullptr;
    {
        Registry& r = GetRegistry();
        std::lock_guard guard(r.lock);
        for (const auto& entry : r.classes) {
            if (entry.first == clsid) {
                factory = entry.second;
            }
        }
    }
    return factory ? factory(iid, out) : kClassNotRegistered;
}

}  // namespace platform
