/*
 * Checks that weak handles never keep an object alive and read null once it is gone, however they
 * were copied, moved or retargeted. Objects are made with new and ended by release, which destroys
 * them at once when the count reaches zero, so the tests can look at the handles right before and
 * right after. Death counters in the test confirm when each destructor ran.
 */
#include <gtest/gtest.h>

#include <utility>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/base/WeakPtr.h"

namespace {

using engine::RefPtr;
using engine::WeakPtr;

struct Thing : engine::Ref {
    // The counter is optional, for tests that do not count deaths.
    explicit Thing(int* deaths = nullptr) : deaths_(deaths) {}
    ~Thing() override
    {
        if (deaths_)
            ++*deaths_;
    }
    int* deaths_;
};

// A derived type, needed to convert a handle on it into a handle on its base.
struct Gadget : Thing {
    using Thing::Thing;
};

TEST(WeakPtrTest, EveryCopyReadsNullOnceTheObjectHasGone)
{
    int deaths = 0;
    auto* thing = new Thing(&deaths);
    WeakPtr<Thing> first(thing);
    WeakPtr<Thing> copied = first;
    WeakPtr<Thing> assigned;
    assigned = copied;
    assigned = assigned; // self-assignment keeps the handle
    WeakPtr<Thing> movedFrom(thing);
    WeakPtr<Thing> moved(std::move(movedFrom));
    // Expired means that the handle had an object which has since gone, so a null read alone does
    // not imply it.
    EXPECT_EQ(movedFrom.get(), nullptr);
    EXPECT_FALSE(movedFrom.expired()) << "a moved-from handle is empty, not expired";

    // Goes through pointers, so the handles themselves are checked and not copies made for the
    // loop.
    for (const WeakPtr<Thing>* handle : {&first, &copied, &assigned, &moved}) {
        EXPECT_EQ(handle->get(), thing);
        EXPECT_FALSE(handle->expired());
    }
    EXPECT_EQ(thing->getReferenceCount(), 1u) << "handles do not retain";

    thing->release();
    ASSERT_EQ(deaths, 1);
    for (const WeakPtr<Thing>* handle : {&first, &copied, &assigned, &moved}) {
        EXPECT_EQ(handle->get(), nullptr);
        EXPECT_FALSE(*handle);
        EXPECT_TRUE(handle->expired());
        EXPECT_TRUE(*handle == nullptr);
        EXPECT_TRUE(handle->lock() == nullptr);
    }
    // A handle copied after the death is as empty as the others.
    WeakPtr<Thing> late = first;
    EXPECT_EQ(late.get(), nullptr);
}

TEST(WeakPtrTest, RetargetingAndBaseHandlesFollowTheirOwnObject)
{
    int deaths = 0;
    auto* gadget = new Gadget(&deaths);
    auto* other = new Thing(&deaths);
    WeakPtr<Gadget> onGadget(gadget);
    WeakPtr<Thing> onBase = onGadget;
    EXPECT_EQ(onBase.get(), gadget);

    WeakPtr<Thing> moving(gadget);
    // Moves the handle to another object while the first is still alive, so the gadget's end must
    // not touch it.
    moving = other;
    gadget->release();
    EXPECT_EQ(onBase.get(), nullptr);
    EXPECT_EQ(onGadget.get(), nullptr);
    EXPECT_EQ(moving.get(), other) << "the handle left the gadget before it went";

    moving = onBase; // an expired handle copied over a live one
    EXPECT_EQ(moving.get(), nullptr);
    // An expired handle is not spent: it can be given a new object and follows that one.
    onBase = other;
    EXPECT_EQ(onBase.get(), other);
    other->release();
    EXPECT_EQ(onBase.get(), nullptr);
    EXPECT_EQ(deaths, 2);
}

// Records, from its destructor, what handles on itself read then.
struct SelfWatcher : engine::Ref {
    ~SelfWatcher() override
    {
        *seenThroughOld = self.get();
        *seenThroughNew = WeakPtr<SelfWatcher>(this).get();
    }
    // A handle on the object itself does not retain it, so there is no cycle to keep it alive.
    WeakPtr<SelfWatcher> self;
    SelfWatcher** seenThroughOld = nullptr;
    SelfWatcher** seenThroughNew = nullptr;
};

TEST(WeakPtrTest, HandlesReadNullWhileTheObjectIsBeingDestroyed)
{
    // A destructor (the object's own, or a child's looking up at it) must
    // not reach a half-destroyed object through a handle.
    auto* poison = reinterpret_cast<SelfWatcher*>(1);
    // Starts as a non-null marker, so a null afterwards proves that the destructor ran and stored
    // what it read.
    SelfWatcher* seenThroughOld = poison;
    SelfWatcher* seenThroughNew = poison;
    auto* watcher = new SelfWatcher();
    watcher->self = watcher;
    watcher->seenThroughOld = &seenThroughOld;
    watcher->seenThroughNew = &seenThroughNew;
    watcher->release();
    EXPECT_EQ(seenThroughOld, nullptr) << "a handle taken before";
    EXPECT_EQ(seenThroughNew, nullptr) << "a handle taken in the destructor";
}

TEST(WeakPtrTest, LockKeepsTheObjectForTheCallThatDropsItsLastReference)
{
    int deaths = 0;
    auto* thing = new Thing(&deaths);
    WeakPtr<Thing> handle(thing);
    {
        // The lock raises the count to 2. The release below leaves 1, and the end of this block
        // destroys the object.
        RefPtr<Thing> held = handle.lock();
        ASSERT_EQ(held.get(), thing);
        thing->release(); // the owner lets go mid-call
        EXPECT_EQ(deaths, 0);
        EXPECT_EQ(handle.get(), thing);
    }
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(handle.get(), nullptr);
}

TEST(WeakPtrTest, HandlesThatOutliveTheirObjectOrDieFirstLeaveNothingBehind)
{
    // LeakSanitizer checks the shared block goes with whichever side is last.
    auto* first = new Thing();
    auto* second = new Thing();
    {
        // Here the handle goes first and the object follows later.
        WeakPtr<Thing> shortLived(first);
    }
    // Made with new so that it can be deleted after its object, the opposite order to the handle
    // above.
    auto* outlived = new WeakPtr<Thing>(second);
    first->release();
    second->release();
    EXPECT_TRUE(outlived->expired());
    delete outlived;
}

} // namespace
