#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/serial/Json.h"
#include "platform/serial/JsonContext.h"
#include "platform/serial/JsonTraits.h"
#include "platform/serial/Reflect.h"

namespace th {

// One reflected field, type-erased: what a registry needs to read or write a field of an object it only
// knows by type name. `record` always points at an object of the table's own type.
struct FieldInfo {
    std::string_view name;
    std::type_index type;
    void* (*address)(void* record);
    void (*write)(const void* record, Json& out, JsonContext& context);
    bool (*read)(void* record, const Json& in, JsonContext& context);
};

// The runtime field table of a reflected record: every field, base fields first, in declaration order.
// Built once per type on first use; the record traits read and write through it.
class FieldTable {
public:
    template <Reflected T>
    static const FieldTable& Of() {
        static_assert(detail::CheckReflection<T>());
        static const FieldTable table(Collect<T>());
        return table;
    }

    const std::vector<FieldInfo>& fields() const { return fields_; }
    const FieldInfo* Find(std::string_view name) const;

    // Replaces `out` with an object holding every field.
    void Write(const void* record, Json& out, JsonContext& context) const;
    // Reads the fields `in` (an object) holds; absent fields keep their values, keys without a field are
    // ignored (or fail when context.rejectUnknownFields). On failure the fields read so far stay written;
    // JsonUtility reads into a copy when that matters.
    bool Read(void* record, const Json& in, JsonContext& context) const;

private:
    explicit FieldTable(std::vector<FieldInfo> fields) : fields_(std::move(fields)) {}

    template <class T>
    static std::vector<FieldInfo> Collect() {
        std::vector<FieldInfo> fields;
        fields.reserve(FieldCount<T>());
        AddFields<T, T>(fields);
        return fields;
    }

    // Owner is the class of the chain (T or one of its bases) that declares the fields being added.
    template <class T, class Owner>
    static void AddFields(std::vector<FieldInfo>& fields) {
        using Base = typename Reflection<Owner>::Base;
        if constexpr (!std::is_void_v<Base>) AddFields<T, Base>(fields);
        [&]<std::size_t... I>(std::index_sequence<I...>) {
            (fields.push_back(MakeField<T, Owner, I>()), ...);
        }
        (std::make_index_sequence<Reflection<Owner>::names.size()>{});
    }

    // Field I of Owner's own fields; `owner` is an Owner or a const Owner.
    template <class Owner, std::size_t I, class Record>
    static auto& FieldOf(Record& owner) {
        return std::get<I>(Reflection<Owner>::Refs(owner));
    }

    template <class T, class Owner, std::size_t I>
    static FieldInfo MakeField() {
        using Field = std::remove_cvref_t<decltype(FieldOf<Owner, I>(std::declval<Owner&>()))>;
        static_assert(JsonSerializable<Field>, "a reflected field has a type without JsonTraits");
        return FieldInfo{
            Reflection<Owner>::names[I],
            typeid(Field),
            [](void* record) -> void* {
                Owner& owner = *static_cast<T*>(record);
                return std::addressof(FieldOf<Owner, I>(owner));
            },
            [](const void* record, Json& out, JsonContext& context) {
                const Owner& owner = *static_cast<const T*>(record);
                JsonTraits<Field>::Write(out, FieldOf<Owner, I>(owner), context);
            },
            [](void* record, const Json& in, JsonContext& context) {
                Owner& owner = *static_cast<T*>(record);
                return JsonTraits<Field>::Read(in, FieldOf<Owner, I>(owner), context);
            },
        };
    }

    std::vector<FieldInfo> fields_;
};

// Reflected records are JSON objects of their fields.
template <Reflected T>
struct JsonTraits<T> {
    static void Write(Json& out, const T& record, JsonContext& context) {
        FieldTable::Of<T>().Write(std::addressof(record), out, context);
    }
    static bool Read(const Json& in, T& record, JsonContext& context) {
        return FieldTable::Of<T>().Read(std::addressof(record), in, context);
    }
};

}  // namespace th
