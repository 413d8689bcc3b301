#pragma once
// Intrusive reference counting. An object starts with one reference owned by
// whoever created it; create() helpers hand that reference to the
// autorelease pool, which drops it at the end of the frame unless someone
// (usually a parent node) retained the object in between.
#include <new>

namespace engine {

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
    unsigned referenceCount_ = 1;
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
