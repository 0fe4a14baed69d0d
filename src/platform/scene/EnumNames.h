#pragma once

#include <array>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/serial/JsonTraits.h"
#include "platform/serial/Reflect.h"

namespace th {

template <class E>
struct EnumMember {
    std::string_view name;
    E value;
};

namespace detail {

std::string EnumMemberList(const std::string_view* names, std::size_t count);
// The enum's name as written in TH_ENUM, without the engine's namespace.
std::string EnumDisplayName(std::string_view written);

// JSON traits of an enum with member names: read as a member name or a number, written as the name
// (as the number when the value has no name).
template <class E, class Self>
struct NamedEnumTraits {
    using Number = std::underlying_type_t<E>;

    static void Write(Json& out, const E& value, JsonContext& context) {
        for (const auto& member : Self::kMembers) {
            if (member.value == value) {
                out = std::string(member.name);
                return;
            }
        }
        JsonTraits<Number>::Write(out, static_cast<Number>(value), context);
    }

    static bool Read(const Json& in, E& value, JsonContext& context) {
        if (in.is_string()) {
            const auto& text = in.get_ref<const std::string&>();
            for (const auto& member : Self::kMembers) {
                if (member.name == text) {
                    value = member.value;
                    return true;
                }
            }
            std::array<std::string_view, Self::kMembers.size()> names{};
            for (std::size_t i = 0; i < names.size(); ++i)
                names[i] = Self::kMembers[i].name;
            return context.Fail("unknown " + EnumDisplayName(Self::kName) + " member '" + text + "' (" +
                                EnumMemberList(names.data(), names.size()) + ")");
        }
        if (!in.is_number()) {
            return context.Fail("expected " + EnumDisplayName(Self::kName) + " name or number, got " +
                                in.type_name());
        }
        Number number{};
        if (!JsonTraits<Number>::Read(in, number, context)) return false;
        value = static_cast<E>(number);
        return true;
    }
};

}  // namespace detail

}  // namespace th

#define TH_ENUM_MEMBER_(Type, member) \
    ::th::EnumMember<Type> {          \
#member, Type::member         \
    }

// Gives an enum its member names in JSON (scene files, records), at global namespace scope where
// every reader and writer of the enum sees it (beside the enum, or before the registrations that use
// it): TH_ENUM(th::CameraClearFlags, Skybox, SolidColor, Depth, Nothing);
// Files may give the name ("SolidColor") or the number (2); writing gives the name.
#define TH_ENUM(Type, ...)                                                                         \
    template <>                                                                                    \
    struct th::JsonTraits<Type> : ::th::detail::NamedEnumTraits<Type, th::JsonTraits<Type>> {      \
        static constexpr std::array kMembers{TH_PP_FOR_EACH_(TH_ENUM_MEMBER_, Type, __VA_ARGS__)}; \
        static constexpr std::string_view kName = #Type;                                           \
    }
