/*
 * Tests the resource holders. smart_ptr shares ownership and counts references, and simple_ptr
 * hands its object to a smart_ptr. com_ptr creates and queries a reference-counted object through
 * a registered class factory. cBuf allocates zero-filled, 8-byte-aligned memory. Tracked and
 * Counted record destruction, so each test sees exactly when a holder lets go.
 */
#include "foundation/buf.h"
#include "foundation/com_ptr.h"
#include "foundation/smart_ptr.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// Records its destruction so the tests can see when the held object goes.
struct Tracked {
    // Appends id to *log when destroyed; log must outlive the object.
    explicit Tracked(std::vector<int>* log, int id) : log(log), id(id) {}
    ~Tracked() { log->push_back(id); }
    std::vector<int>* log;
    int id;
};

TEST(SmartPtr, NullMakesNoBlock)
{
    smart_ptr<Tracked> empty(nullptr);
    EXPECT_EQ(empty.Get(), nullptr);
    smart_ptr<Tracked> copy(empty);
    EXPECT_EQ(copy.Get(), nullptr);
    // A holder of nullptr keeps no count block, so its copies stay null with a count of 0.
    EXPECT_EQ(copy.GetRefCount(), 0);
    copy.Release();
    EXPECT_EQ(copy.Get(), nullptr);
}

TEST(SmartPtr, CopiesCountAndLastReleaseDeletes)
{
    std::vector<int> log;
    auto* a = new smart_ptr<Tracked>(new Tracked(&log, 1));
    // GetRefCount counts the other holders: 0 with one holder, 1 after one copy, 2 after two.
    EXPECT_EQ(a->GetRefCount(), 0);
    auto* b = new smart_ptr<Tracked>(*a);
    EXPECT_EQ(a->GetRefCount(), 1);
    auto* c = new smart_ptr<Tracked>(*b);
    EXPECT_EQ(a->GetRefCount(), 2);
    EXPECT_EQ(a->Get(), c->Get());
    delete a;
    delete b;
    // Deleting a and b leaves the object alive; only deleting c, the last holder, destroys it.
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(c->GetRefCount(), 0);
    delete c;
    EXPECT_EQ(log, std::vector<int>{1});
}

TEST(SmartPtr, SelfAndSameBlockAssignmentChangeNothing)
{
    std::vector<int> log;
    smart_ptr<Tracked> a(new Tracked(&log, 1));
    smart_ptr<Tracked> b(a);
    smart_ptr<Tracked>& alias = a;
    a = alias;
    a = b;
    // Neither assignment changes the count of 1 or destroys anything.
    EXPECT_EQ(a.GetRefCount(), 1);
    EXPECT_TRUE(log.empty());
}

TEST(SmartPtr, AssignmentAndResetDetachOnlyTheirHolder)
{
    std::vector<int> log;
    smart_ptr<Tracked> a(new Tracked(&log, 1));
    smart_ptr<Tracked> b(a);
    smart_ptr<Tracked> other(new Tracked(&log, 2));
    b = other;  // a keeps object 1
    EXPECT_EQ(a->id, 1);
    EXPECT_EQ(b->id, 2);
    EXPECT_EQ(other.GetRefCount(), 1);

    Tracked* held = a.Get();
    a.Reset(held);  // the pointer already held: nothing happens
    EXPECT_TRUE(log.empty());
    a.Reset(nullptr);
    EXPECT_EQ(a.Get(), nullptr);
    EXPECT_EQ(log, std::vector<int>{1});
    b.Reset(new Tracked(&log, 3));
    // Resetting b to a new object detaches it from other's block, so other's count falls to 0.
    EXPECT_EQ(other.GetRefCount(), 0);
    EXPECT_EQ(b->id, 3);
}

TEST(SimplePtr, SharesWithSmartPtr)
{
    std::vector<int> log;
    smart_ptr<Tracked> keeper;
    {
        simple_ptr<Tracked> owner(new Tracked(&log, 7));
        // The object now outlives owner's scope and goes only when keeper releases it.
        keeper = owner;
    }
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(keeper->id, 7);
    keeper.Release();
    EXPECT_EQ(log, std::vector<int>{7});
}

// A device-model object that counts its references.
class Counted : public platform::IUnknown {
public:
    static inline int alive = 0;
    static inline const platform::Guid kIid = {1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
    static inline const platform::Guid kClsid = {9, 9, 9, {9, 9, 9, 9, 9, 9, 9, 9}};
    Counted() { ++alive; }
    // Answers only kIid, adding a reference for the caller; any other id clears *out and returns
    // kNoInterface.
    platform::HResult QueryInterface(const platform::Guid& iid, void** out) override
    {
        if (!(iid == kIid)) {
            *out = nullptr;
            return platform::kNoInterface;
        }
        AddRef();
        *out = this;
        return platform::kOk;
    }
    uint32_t AddRef() override { return ++refs; }
    uint32_t Release() override
    {
        uint32_t left = --refs;
        if (left == 0) {
            --alive;
            delete this;
        }
        return left;
    }
    // The new object starts with one reference and QueryInterface adds the caller's. Release then
    // drops the creator's, leaving one for the caller, or deleting the object when the query
    // failed.
    static platform::HResult Create(const platform::Guid& iid, void** out)
    {
        auto* object = new Counted;
        platform::HResult hr = object->QueryInterface(iid, out);
        object->Release();
        return hr;
    }

private:
    // Private, so only Release can delete a Counted.
    virtual ~Counted() = default;
    uint32_t refs = 1;
};

TEST(ComPtr, CreateQueryAndRelease)
{
    platform::RegisterClassFactory(Counted::kClsid, &Counted::Create);
    com_ptr<Counted> p;
    EXPECT_TRUE(p.IsNull());
    p.Release();  // nothing held: nothing happens

    ASSERT_TRUE(p.CreateInstance(Counted::kClsid, Counted::kIid));
    EXPECT_EQ(Counted::alive, 1);
    ASSERT_TRUE(p.CreateInstance(Counted::kClsid, Counted::kIid));  // the old one goes first
    EXPECT_EQ(Counted::alive, 1);

    void* second = nullptr;
    // A null out pointer fails, and the class id is not an interface id.
    EXPECT_FALSE(p.QueryInterface(Counted::kIid, nullptr));
    EXPECT_FALSE(p.QueryInterface(Counted::kClsid, &second));
    ASSERT_TRUE(p.QueryInterface(Counted::kIid, &second));
    static_cast<Counted*>(second)->Release();

    // kIid is not a registered class id, so creation fails after the old object was released: p is
    // null and nothing is alive.
    EXPECT_FALSE(p.CreateInstance(Counted::kIid, Counted::kIid));  // no such class
    EXPECT_TRUE(p.IsNull());
    EXPECT_EQ(Counted::alive, 0);
}

TEST(Buf, AllocateZeroFillsAndAligns)
{
    for (uint32_t n : {1u, 7u, 8u, 13u, 4096u, 100003u}) {
        cBuf buf;
        ASSERT_TRUE(buf.Allocate(n)) << n;
        EXPECT_EQ(buf.GetSize(), n);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(buf.GetData()) % 8, 0u) << n;
        const auto* bytes = static_cast<const uint8_t*>(buf.GetData());
        for (uint32_t i = 0; i < n; ++i) {
            ASSERT_EQ(bytes[i], 0) << "size " << n << " index " << i;
        }
    }
}

TEST(Buf, AllocateZeroFailsAndFreesOldData)
{
    cBuf buf(16);
    ASSERT_NE(buf.GetData(), nullptr);
    // Fails, yet still frees the 16 bytes held before.
    EXPECT_FALSE(buf.Allocate(0));
    EXPECT_EQ(buf.GetData(), nullptr);
    EXPECT_EQ(buf.GetSize(), 0u);
}

TEST(Buf, ReallocationDropsOldContents)
{
    cBuf buf(8);
    static_cast<uint8_t*>(buf.GetData())[0] = 0xAB;
    // A new Allocate, even of the same size, gives zeroed memory.
    ASSERT_TRUE(buf.Allocate(8));
    EXPECT_EQ(static_cast<uint8_t*>(buf.GetData())[0], 0);
}

}  // namespace
