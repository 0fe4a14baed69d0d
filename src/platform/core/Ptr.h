/*
 * Provides a typed weak reference that shares its target's ObjectHandle and checks it on reading,
 * so a dead target reads as null without the Ptr being told. While Instantiate copies a tree,
 * copied Ptrs with a target also register their own address. Moving or destroying a Ptr keeps that
 * register in step, so that Retarget is later called on Ptrs that still exist.
 */
#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>

#include "platform/core/Object.h"

namespace th {

class PtrBase;

namespace detail {
// While an object tree is being copied, every handle copied is recorded so that handles into the
// original tree can be pointed at the copy afterwards.
void RecordCopiedPtr(PtrBase* ptr, void (*retarget)(PtrBase*, Object*));
void ForgetCopiedPtr(PtrBase* ptr);
bool IsRecordingPtrCopies();
}  // namespace detail

class PtrBase {
public:
    const std::shared_ptr<ObjectHandle>& handle() const { return handle_; }
    Object* object() const { return handle_ ? handle_->object : nullptr; }

protected:
    std::shared_ptr<ObjectHandle> handle_;
};

// A checked weak reference between scene objects. Reads as null once the object is destroyed.
template <class T>
class Ptr : public PtrBase {
public:
    Ptr() = default;
    Ptr(std::nullptr_t) {}
    Ptr(T* p) { Assign(p); }
    // Goes through get(), so a Ptr to a destroyed object converts to an empty one.
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ptr(const Ptr<U>& other) {
        Assign(other.get());
    }
    Ptr(const Ptr& other) : PtrBase(other), raw_(other.raw_) { OnCopied(); }
    Ptr(Ptr&& other) noexcept : PtrBase(std::move(other)), raw_(other.raw_) {
        other.raw_ = nullptr;
        // A move, such as a growing vector's, changes the address; the record has to follow it, or
        // retargeting would write to the old place.
        if (detail::IsRecordingPtrCopies()) {
            detail::ForgetCopiedPtr(&other);
            OnCopied();
        }
    }
    Ptr& operator=(const Ptr& other) {
        if (this != &other) {
            handle_ = other.handle_;
            raw_ = other.raw_;
            OnCopied();
        }
        return *this;
    }
    Ptr& operator=(Ptr&& other) noexcept {
        if (this != &other) {
            handle_ = std::move(other.handle_);
            raw_ = other.raw_;
            other.raw_ = nullptr;
            if (detail::IsRecordingPtrCopies()) {
                detail::ForgetCopiedPtr(&other);
                OnCopied();
            }
        }
        return *this;
    }
    Ptr& operator=(T* p) {
        Assign(p);
        return *this;
    }
    Ptr& operator=(std::nullptr_t) {
        handle_.reset();
        raw_ = nullptr;
        return *this;
    }
    // Drops the record, or Clone would retarget a Ptr that no longer exists.
    ~Ptr() {
        if (detail::IsRecordingPtrCopies()) detail::ForgetCopiedPtr(this);
    }

    T* get() const { return handle_ && handle_->object ? raw_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    operator T*() const { return get(); }

    friend bool operator==(const Ptr& a, std::nullptr_t) { return a.get() == nullptr; }
    friend bool operator==(const Ptr& a, const Ptr& b) { return a.get() == b.get(); }
    friend bool operator==(const Ptr& a, const T* b) { return a.get() == b; }

private:
    void Assign(T* p) {
        raw_ = p;
        if (!p) {
            handle_.reset();
            return;
        }
        const Object* obj;
        // A T that does not derive from Object, such as an interface, is cross-cast to find the
        // Object behind it. If there is none, the Ptr ends up empty, since nothing could report
        // the target's lifetime.
        if constexpr (std::is_base_of_v<Object, T>) {
            obj = p;
        } else {
            obj = dynamic_cast<const Object*>(p);
        }
        handle_ = obj ? obj->handle() : nullptr;
        if (!handle_) raw_ = nullptr;
    }
    void OnCopied() {
        if (handle_ && detail::IsRecordingPtrCopies()) detail::RecordCopiedPtr(this, &Retarget);
    }
    // Serves as the type-erased callback: PtrBase does not know T, so the cast of the copy back to
    // T happens here.
    static void Retarget(PtrBase* base, Object* copy) {
        auto* self = static_cast<Ptr*>(base);
        self->Assign(dynamic_cast<T*>(copy));
    }

    T* raw_ = nullptr;
};

}  // namespace th
