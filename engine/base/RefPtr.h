// RefPtr<T>: a strong reference to a Ref-derived object. Assigning retains,
// resetting or destroying releases. A raw pointer returned by create() is
// auto-released, so RefPtr<T> p = T::create() keeps it past the frame.
#pragma once

#include <cstddef>
#include <utility>

namespace engine {

template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    RefPtr(T* p) : ptr_(p) { if (ptr_) ptr_->retain(); }            // retains p
    RefPtr(const RefPtr& o) : RefPtr(o.ptr_) {}
    RefPtr(RefPtr&& o) noexcept : ptr_(o.ptr_) { o.ptr_ = nullptr; }
    template <class U>
    RefPtr(const RefPtr<U>& o) : RefPtr(static_cast<T*>(o.get())) {}
    ~RefPtr() { reset(); }

    RefPtr& operator=(const RefPtr& o) { assign(o.ptr_); return *this; }
    RefPtr& operator=(RefPtr&& o) noexcept {
        if (this != &o) { reset(); ptr_ = o.ptr_; o.ptr_ = nullptr; }
        return *this;
    }
    RefPtr& operator=(T* p) { assign(p); return *this; }
    RefPtr& operator=(std::nullptr_t) { reset(); return *this; }

    void reset() {
        T* old = ptr_;
        ptr_ = nullptr;
        if (old) old->release();
    }
    T* get() const { return ptr_; }
    T* operator->() const { return ptr_; }
    T& operator*() const { return *ptr_; }
    explicit operator bool() const { return ptr_ != nullptr; }
    operator T*() const { return ptr_; }

private:
    void assign(T* p) {
        if (p) p->retain();   // retain first: p may be the object we already hold
        T* old = ptr_;
        ptr_ = p;
        if (old) old->release();
    }
    T* ptr_ = nullptr;
};

}  // namespace engine
