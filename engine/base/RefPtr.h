/*
 * Owns one reference to a counted object, or none when null. Copies take a reference of their own,
 * while moves hand over the existing one and leave the source null.
 */
#pragma once
// A strong reference to a Ref-counted object: retains on copy, releases on
// destruction. For members that must keep an object alive.
#include <utility>

namespace engine {

template <class T>
class RefPtr {
public:
    RefPtr() = default;
    // Adds a reference instead of adopting the caller's, so an object fresh from new still needs
    // its creator's reference released.
    RefPtr(T* object) : object_(object) { if (object_) object_->retain(); }
    RefPtr(const RefPtr& other) : RefPtr(other.object_) {}
    RefPtr(RefPtr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    ~RefPtr() { if (object_) object_->release(); }

    RefPtr& operator=(const RefPtr& other) { reset(other.object_); return *this; }
    RefPtr& operator=(RefPtr&& other) noexcept
    {
        if (this != &other) {
            // object_ is updated before the release, since a destructor may run there and read
            // this pointer.
            T* old = std::exchange(object_, std::exchange(other.object_, nullptr));
            if (old) old->release();
        }
        return *this;
    }
    RefPtr& operator=(T* object) { reset(object); return *this; }

    void reset(T* object = nullptr)
    {
        // Retaining first keeps the object alive when it is already the one held.
        if (object) object->retain();
        T* old = std::exchange(object_, object);
        if (old) old->release();
    }

    T* get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }
    bool operator==(const T* other) const { return object_ == other; }

private:
    T* object_ = nullptr;
};

} // namespace engine
