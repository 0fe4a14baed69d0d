#pragma once

#include <cstddef>
#include <cstdint>
#include <typeinfo>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace th {

namespace detail {

// Offsets of the T part in objects of each dynamic type seen so far, in a small open-addressed
// table keyed by the type's type_info address.
class CastOffsets {
public:
    static constexpr std::ptrdiff_t kNotA = PTRDIFF_MIN;

    template <class T>
    std::ptrdiff_t OffsetFor(Component* c) {
        const std::type_info* type = &typeid(*c);
        size_t mask = slots_.size() - 1;
        for (size_t i = Hash(type) & mask;; i = (i + 1) & mask) {
            Slot& s = slots_[i];
            if (s.type == type) return s.offset;
            if (!s.type) break;
        }
        T* t = dynamic_cast<T*>(c);
        std::ptrdiff_t offset = t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : kNotA;
        Insert(type, offset);
        return offset;
    }

private:
    struct Slot {
        const std::type_info* type = nullptr;
        std::ptrdiff_t offset = 0;
    };
    static size_t Hash(const std::type_info* type) {
        return static_cast<size_t>((reinterpret_cast<uintptr_t>(type) >> 3) * 0x9E3779B97F4A7C15ull >> 32);
    }
    void Insert(const std::type_info* type, std::ptrdiff_t offset) {
        if ((count_ + 1) * 2 > slots_.size()) {
            std::vector<Slot> old = std::move(slots_);
            slots_.assign(old.size() * 2, Slot{});
            count_ = 0;
            for (const Slot& s : old)
                if (s.type) Insert(s.type, s.offset);
        }
        size_t mask = slots_.size() - 1;
        size_t i = Hash(type) & mask;
        while (slots_[i].type)
            i = (i + 1) & mask;
        slots_[i] = {type, offset};
        ++count_;
    }

    std::vector<Slot> slots_ = std::vector<Slot>(64);
    size_t count_ = 0;
};

}  // namespace detail

// dynamic_cast for the UI's hot paths (layout, raycasts, group walks), which ask every component of
// every element "are you a T?" many times a frame. The answer depends only on the component's
// dynamic type, so it is worked out once per type (with dynamic_cast) and kept as the offset of the
// T part within such objects. Main thread only, like the rest of the UI.
template <class T>
T* ComponentCast(Component* c) {
    if (!c) return nullptr;
    static detail::CastOffsets offsets;
    std::ptrdiff_t offset = offsets.OffsetFor<T>(c);
    if (offset == detail::CastOffsets::kNotA) return nullptr;
    return reinterpret_cast<T*>(reinterpret_cast<char*>(c) + offset);
}

template <class T>
const T* ComponentCast(const Component* c) {
    return ComponentCast<T>(const_cast<Component*>(c));
}

// The first component of `go` that is a T.
template <class T>
T* FindComponent(const GameObject* go) {
    for (const auto& c : go->components())
        if (T* t = ComponentCast<T>(c.get())) return t;
    return nullptr;
}

}  // namespace th
