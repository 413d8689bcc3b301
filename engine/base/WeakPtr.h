#pragma once
// A reference to a Ref-counted object that does not keep it alive and reads
// null once the object has gone. For fields that point at nodes someone else
// owns, and for call-backs that may run after the node they touch was
// removed: a call-back that outlives its node finds the handle empty and
// does nothing.
//
// The object and its handles share a small control block, made the first
// time a handle is taken, so objects never weakly referred to pay only one
// pointer. The block is marked dead when the object's last reference goes,
// before any destructor runs: a handle read from a destructor (the object's
// own, or one of its children's) already reads null. Like the rest of the
// engine, handles are for the main thread only.
//
// Taking a handle from a raw pointer needs T complete; copying, comparing
// and reading do not.
#include <cassert>
#include <type_traits>
#include <utility>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

namespace engine {

template <class T>
class WeakPtr {
public:
    WeakPtr() = default;
    WeakPtr(std::nullptr_t) {}
    WeakPtr(T* object) { assign(object); }
    WeakPtr(const RefPtr<T>& object) : WeakPtr(object.get()) {}
    WeakPtr(const WeakPtr& other) : object_(other.object_), control_(other.control_) { hold(); }
    WeakPtr(WeakPtr&& other) noexcept
        : object_(std::exchange(other.object_, nullptr)), control_(std::exchange(other.control_, nullptr))
    {
    }
    // A handle on a derived class converts to one on its base.
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    WeakPtr(const WeakPtr<U>& other) : object_(other.object_), control_(other.control_)
    {
        hold();
    }
    ~WeakPtr() { drop(); }

    WeakPtr& operator=(const WeakPtr& other)
    {
        if (this != &other) {
            WeakPtr copy(other);
            swap(copy);
        }
        return *this;
    }
    WeakPtr& operator=(WeakPtr&& other) noexcept
    {
        if (this != &other) {
            drop();
            object_ = std::exchange(other.object_, nullptr);
            control_ = std::exchange(other.control_, nullptr);
        }
        return *this;
    }
    WeakPtr& operator=(T* object)
    {
        if (object != get()) {
            drop();
            assign(object);
        }
        return *this;
    }
    WeakPtr& operator=(std::nullptr_t)
    {
        reset();
        return *this;
    }

    void reset()
    {
        drop();
        object_ = nullptr;
        control_ = nullptr;
    }
    void swap(WeakPtr& other) noexcept
    {
        std::swap(object_, other.object_);
        std::swap(control_, other.control_);
    }

    // The object, or null when there is none or it has gone.
    T* get() const { return control_ && control_->alive ? object_ : nullptr; }
    T* operator->() const
    {
        T* object = get();
        assert(object && "WeakPtr: the object has gone");
        return object;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }
    // True when the handle once pointed at an object that has since gone.
    bool expired() const { return control_ && !control_->alive; }
    // A strong reference for the length of a call-back that may release
    // the object itself; empty when it has gone.
    RefPtr<T> lock() const { return RefPtr<T>(get()); }

    // Compares what the handles read now: two handles on objects that have
    // gone are equal, and equal to null.
    friend bool operator==(const WeakPtr& a, const WeakPtr& b) { return a.get() == b.get(); }
    friend bool operator==(const WeakPtr& a, const T* b) { return a.get() == b; }
    friend bool operator==(const WeakPtr& a, std::nullptr_t) { return a.get() == nullptr; }

private:
    template <class U>
    friend class WeakPtr;

    void assign(T* object)
    {
        // An object whose last reference is going is treated as gone.
        const Ref* base = object;
        if (object && base->getReferenceCount() > 0) {
            object_ = object;
            control_ = Ref::WeakControl::of(*object);
            hold();
        } else {
            object_ = nullptr;
            control_ = nullptr;
        }
    }
    void hold()
    {
        if (control_)
            ++control_->handles;
    }
    void drop()
    {
        if (control_)
            Ref::WeakControl::dropHandle(control_);
    }

    T* object_ = nullptr;
    Ref::WeakControl* control_ = nullptr;
};

} // namespace engine
