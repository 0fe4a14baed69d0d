#pragma once

#include <array>
#include <cstddef>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

// Field reflection for plain records.
//
// Inside the class (private fields allowed, any access section, the trailing ';' optional):
//     struct Data {
//         int JemCount = 0;
//         bool Sound = true;
//         TH_FIELDS(JemCount, Sound)
//     };
//     struct LevelData : BaseConfig {
//         int Level = 0;
//         TH_DERIVED_FIELDS(BaseConfig, Level)      // BaseConfig's fields come first
//     };
// Outside a class you cannot edit (public fields only; write it in the class's own namespace):
//     TH_REFLECT(Data, JemCount, Sound);
//     TH_REFLECT_DERIVED(LevelData, BaseConfig, Level);
//
// Field names are the member names letter for letter. A base named in TH_DERIVED_FIELDS must be
// reflected itself; a base type with commas in it (a template) needs an alias first. A derived class is
// never reflected through its base's declaration: it needs its own line (possibly with no fields).

namespace th {

// ReflectTag<T> carries T's external declarations by argument-dependent lookup. There is no conversion
// from ReflectTag<Derived> to ReflectTag<Base>, so a derived class never picks up its base's line.
template <class T>
struct ReflectTag {
    using type = T;
};

namespace detail {

template <class... Names>
constexpr auto FieldNames(Names... names) {
    return std::array<std::string_view, sizeof...(Names)>{std::string_view(names)...};
}

// Reaches the members TH_FIELDS declares, whatever access section they are in.
struct ReflectAccess {
    // Declared only: used in unevaluated operands to read the declaring class (as a tag, so abstract
    // classes work too) and its base.
    template <class T>
    static auto SelfOf(const T& record) -> decltype(record.thReflectSelf_());
    template <class T>
    static auto BaseOf(const T& record) -> std::type_identity<typename T::ThReflectBase_>;
    template <class T>
    static constexpr auto Names() -> decltype(T::thReflectNames_()) {
        return T::thReflectNames_();
    }
    template <class T>
    static auto Refs(T& record) -> decltype(record.thReflectRefs_()) {
        return record.thReflectRefs_();
    }
};

// The class itself declares TH_FIELDS (a derived class only inherits its base's declaration).
template <class T>
concept IntrusiveReflected = requires(const T& record) {
    ReflectAccess::BaseOf(record);
    ReflectAccess::Names<T>();
    requires std::is_same_v<decltype(ReflectAccess::SelfOf(record)), ReflectTag<T>>;
};

template <class T>
concept ExternalReflected = requires(T& record) {
    thReflectNames_(ReflectTag<T>{});
    thReflectBase_(ReflectTag<T>{});
    thReflectRefs_(ReflectTag<T>{}, record);
};

}  // namespace detail

// A class with its own TH_FIELDS / TH_DERIVED_FIELDS line, or a TH_REFLECT line for it.
template <class T>
concept Reflected = detail::IntrusiveReflected<T> || detail::ExternalReflected<T>;

// What one class declares: its reflected base (void when none), its own field names, and references to
// its own fields in declaration order.
template <Reflected T>
struct Reflection;

template <detail::IntrusiveReflected T>
struct Reflection<T> {
    using Base = typename decltype(detail::ReflectAccess::BaseOf(std::declval<const T&>()))::type;
    static constexpr auto names = detail::ReflectAccess::Names<T>();
    static auto Refs(T& record) { return detail::ReflectAccess::Refs(record); }
    static auto Refs(const T& record) { return detail::ReflectAccess::Refs(record); }
};

template <class T>
requires(!detail::IntrusiveReflected<T> && detail::ExternalReflected<T>) struct Reflection<T> {
    using Base = typename decltype(thReflectBase_(ReflectTag<T>{}))::type;
    static constexpr auto names = thReflectNames_(ReflectTag<T>{});
    static auto Refs(T& record) { return thReflectRefs_(ReflectTag<T>{}, record); }
    static auto Refs(const T& record) { return thReflectRefs_(ReflectTag<T>{}, record); }
};

// Number of fields of T including those of its reflected bases.
template <Reflected T>
constexpr std::size_t FieldCount() {
    using Base = typename Reflection<T>::Base;
    if constexpr (std::is_void_v<Base>) {
        return Reflection<T>::names.size();
    } else {
        return FieldCount<Base>() + Reflection<T>::names.size();
    }
}

// Every field name of T, base fields first.
template <Reflected T>
constexpr std::array<std::string_view, FieldCount<T>()> AllFieldNames() {
    using Base = typename Reflection<T>::Base;
    std::array<std::string_view, FieldCount<T>()> all{};
    std::size_t at = 0;
    if constexpr (!std::is_void_v<Base>) {
        for (std::string_view name : AllFieldNames<Base>())
            all[at++] = name;
    }
    for (std::string_view name : Reflection<T>::names)
        all[at++] = name;
    return all;
}

namespace detail {

template <std::size_t N>
constexpr bool NamesUnique(const std::array<std::string_view, N>& names) {
    for (std::size_t i = 0; i < N; ++i) {
        for (std::size_t j = i + 1; j < N; ++j) {
            if (names[i] == names[j]) return false;
        }
    }
    return true;
}

// Checks one class of a reflected chain (and, through the recursion, its bases).
template <Reflected T>
constexpr bool CheckReflection() {
    using Base = typename Reflection<T>::Base;
    if constexpr (!std::is_void_v<Base>) {
        static_assert(std::is_base_of_v<Base, T>, "TH_DERIVED_FIELDS names a class that is not a base");
        static_assert(Reflected<Base>, "the base named in TH_DERIVED_FIELDS needs its own TH_FIELDS line");
        CheckReflection<Base>();
    }
    static_assert(NamesUnique(AllFieldNames<T>()),
                  "a reflected field name appears twice (here or in a base)");
    return true;
}

}  // namespace detail

// Compile-time visitor: calls visit(std::string_view name, Field& field) for every field of the record,
// base fields first, in declaration order. A const record gives const fields.
template <class T, class Visit>
requires Reflected<std::remove_const_t<T>>
constexpr void ForEachField(T& record, Visit&& visit) {
    using Plain = std::remove_const_t<T>;
    static_assert(detail::CheckReflection<Plain>());
    using R = Reflection<Plain>;
    if constexpr (!std::is_void_v<typename R::Base>) {
        using Base = std::conditional_t<std::is_const_v<T>, const typename R::Base, typename R::Base>;
        ForEachField(static_cast<Base&>(record), visit);
    }
    auto refs = R::Refs(record);
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        (visit(R::names[I], std::get<I>(refs)), ...);
    }
    (std::make_index_sequence<R::names.size()>{});
}

}  // namespace th

// ---- macro plumbing: a comma-separated FOR_EACH over up to 256 arguments --------------------------

#define TH_PP_PARENS_ ()
#define TH_PP_EXPAND_(...) TH_PP_EXPAND4_(TH_PP_EXPAND4_(TH_PP_EXPAND4_(TH_PP_EXPAND4_(__VA_ARGS__))))
#define TH_PP_EXPAND4_(...) TH_PP_EXPAND3_(TH_PP_EXPAND3_(TH_PP_EXPAND3_(TH_PP_EXPAND3_(__VA_ARGS__))))
#define TH_PP_EXPAND3_(...) TH_PP_EXPAND2_(TH_PP_EXPAND2_(TH_PP_EXPAND2_(TH_PP_EXPAND2_(__VA_ARGS__))))
#define TH_PP_EXPAND2_(...) TH_PP_EXPAND1_(TH_PP_EXPAND1_(TH_PP_EXPAND1_(TH_PP_EXPAND1_(__VA_ARGS__))))
#define TH_PP_EXPAND1_(...) __VA_ARGS__
#define TH_PP_FOR_EACH_(macro, ctx, ...) \
    __VA_OPT__(TH_PP_EXPAND_(TH_PP_FOR_EACH_STEP_(macro, ctx, __VA_ARGS__)))
#define TH_PP_FOR_EACH_STEP_(macro, ctx, first, ...) \
    macro(ctx, first) __VA_OPT__(, TH_PP_FOR_EACH_AGAIN_ TH_PP_PARENS_(macro, ctx, __VA_ARGS__))
#define TH_PP_FOR_EACH_AGAIN_() TH_PP_FOR_EACH_STEP_
#define TH_PP_FIELD_NAME_(ctx, field) #field
#define TH_PP_FIELD_REF_(record, field) record.field

#define TH_REFLECT_INTRUSIVE_(BaseType, ...)                                                 \
    friend struct ::th::detail::ReflectAccess;                                               \
    using ThReflectBase_ = BaseType;                                                         \
    auto thReflectSelf_() const->::th::ReflectTag<std::remove_cvref_t<decltype(*this)>>;     \
    static constexpr auto thReflectNames_() {                                                \
        return ::th::detail::FieldNames(TH_PP_FOR_EACH_(TH_PP_FIELD_NAME_, ~, __VA_ARGS__)); \
    }                                                                                        \
    auto thReflectRefs_() {                                                                  \
        return std::tie(__VA_ARGS__);                                                        \
    }                                                                                        \
    auto thReflectRefs_() const {                                                            \
        return std::tie(__VA_ARGS__);                                                        \
    }

#define TH_REFLECT_EXTERNAL_(Type, BaseType, ...)                                            \
    constexpr auto thReflectNames_(::th::ReflectTag<Type>) {                                 \
        return ::th::detail::FieldNames(TH_PP_FOR_EACH_(TH_PP_FIELD_NAME_, ~, __VA_ARGS__)); \
    }                                                                                        \
    inline auto thReflectRefs_(::th::ReflectTag<Type>, Type& thRecord_) {                    \
        return std::tie(TH_PP_FOR_EACH_(TH_PP_FIELD_REF_, thRecord_, __VA_ARGS__));          \
    }                                                                                        \
    inline auto thReflectRefs_(::th::ReflectTag<Type>, const Type& thRecord_) {              \
        return std::tie(TH_PP_FOR_EACH_(TH_PP_FIELD_REF_, thRecord_, __VA_ARGS__));          \
    }                                                                                        \
    auto thReflectBase_(::th::ReflectTag<Type>)->::th::ReflectTag<BaseType>

// ---- the declarations game code writes ------------------------------------------------------------

// Inside a class: its serialized fields, in order.
#define TH_FIELDS(...) TH_REFLECT_INTRUSIVE_(void, __VA_ARGS__)
// Inside a derived class: the reflected base (written first), then this class's own fields.
#define TH_DERIVED_FIELDS(BaseType, ...) TH_REFLECT_INTRUSIVE_(BaseType, __VA_ARGS__)
// Outside a class, in the class's namespace: the same for a class you cannot edit (public fields).
#define TH_REFLECT(Type, ...) TH_REFLECT_EXTERNAL_(Type, void, __VA_ARGS__)
#define TH_REFLECT_DERIVED(Type, BaseType, ...) TH_REFLECT_EXTERNAL_(Type, BaseType, __VA_ARGS__)
