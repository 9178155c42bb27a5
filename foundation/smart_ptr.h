#pragma once
#include <cstdint>

// Reference-counted holder. The held pointer lives in a shared control block, so every holder
// of one object sees the same pointer; the count is the number of holders beyond the first.
// Counts are plain integers: the holders of one block are used by one thread at a time.
template <class T>
class smart_ptr {
public:
    class cCount {
    public:
        virtual ~cCount() = default;
        virtual void Destroy() = 0;
        void AddRef() { ++count; }
        // Drops one holder; the last one deletes the held object first, then the block.
        void Release()
        {
            if (count != 0) {
                --count;
                return;
            }
            Destroy();
            delete this;
        }
        int32_t GetCount() const { return count; }

    private:
        int32_t count = 0;
    };

    class cData : public cCount {
    public:
        explicit cData(T* object) : object(object) {}
        void Destroy() override { delete object; }
        T* Get() const { return object; }

    private:
        T* object;
    };

    smart_ptr(T* object = nullptr) : block(object ? new cData(object) : nullptr) {}
    smart_ptr(const smart_ptr& other) : block(other.block) { AddRef(); }
    virtual ~smart_ptr() { Release(); }

    smart_ptr& operator=(const smart_ptr& other)
    {
        if (block != other.block) {
            Release();
            block = other.block;
            AddRef();
        }
        return *this;
    }

    void Reset(T* object)
    {
        if (object == Get()) {
            return;
        }
        Release();
        block = object ? new cData(object) : nullptr;
    }

    void Release()
    {
        if (block) {
            cData* old = block;
            block = nullptr;
            old->Release();
        }
    }

    void AddRef()
    {
        if (block) {
            block->AddRef();
        }
    }

    T* Get() const { return block ? block->Get() : nullptr; }
    T* operator->() const { return Get(); }

    // Holders beyond the first (0 for a single holder or an empty one); for diagnosis and tests.
    int32_t GetRefCount() const { return block ? block->GetCount() : 0; }

private:
    cData* block;
};

// The owning holder of a class's impl; other smart_ptr holders may still share the object.
template <class T>
class simple_ptr : public smart_ptr<T> {
public:
    simple_ptr(T* object = nullptr) : smart_ptr<T>(object) {}
    simple_ptr(const simple_ptr&) = default;
    simple_ptr& operator=(const simple_ptr&) = default;
    ~simple_ptr() override = default;
};
