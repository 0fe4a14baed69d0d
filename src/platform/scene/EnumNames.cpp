/*
 * Builds the text for enum read errors: a comma-separated member list and the enum's name,
 * "th::LightType" becoming "LightType".
 */
#include "platform/scene/EnumNames.h"

namespace th::detail {

std::string EnumMemberList(const std::string_view* names, std::size_t count) {
    std::string list;
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0) list += ", ";
        list += names[i];
    }
    return list;
}

std::string EnumDisplayName(std::string_view written) {
    if (written.substr(0, 4) == "th::") written.remove_prefix(4);
    return std::string(written);
}

}  // namespace th::detail
