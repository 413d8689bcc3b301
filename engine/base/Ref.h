#pragma once
// Intrusive reference counting. An object starts with one reference owned by
// whoever created it; create() helpers hand that reference to the
// autorelease pool, which drops it at the end of the frame unless someone
// (usually a parent node) retained the object in between.
//
// WeakPtr (WeakPtr.h) refers to a Ref without keeping it: the object and its
// weak handles share a control block that the object marks dead when its
// last reference goes.
#include <new>

namespace engine {

template <class T>
class WeakPtr;

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    void retain();
    // Drops one reference; the object deletes itself when none is left.
    void release();
    // Hands one reference to the current autorelease pool.
    Ref* autorelease();
    unsigned getReferenceCount() const { return referenceCount_; }

protected:
    Ref() = default;
    virtual ~Ref();

private:
    template <class T>
    friend class WeakPtr;

    // Shared by an object and its weak handles; made on the first handle.
    struct WeakControl {
        bool alive = true;
        unsigned handles = 0;

        static WeakControl* of(Ref& object);
        // One handle let go: the block goes with the last handle of a dead
        // object.
        static void dropHandle(WeakControl* control);
    };

    // Tells the weak handles the object has gone; the block is freed now if
    // no handle is left, else by the last one.
    void expireWeakHandles();

    unsigned referenceCount_ = 1;
    WeakControl* weakControl_ = nullptr;
};

// Builds T with its default constructor, runs init() and autoreleases the
// result; null when init() fails. The common shape of every create().
template <class T, class... Args>
T* createAutoreleased(Args&&... args)
{
    T* object = new (std::nothrow) T();
    if (object && object->init(static_cast<Args&&>(args)...)) {
        object->autorelease();
        return object;
    }
    if (object)
        object->release();
    return nullptr;
}

} // namespace engine
