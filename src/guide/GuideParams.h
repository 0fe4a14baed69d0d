#pragma once

#include <string>
#include <string_view>

#include "platform/serial/Reflect.h"

namespace th {

// What a tutorial sub-step's trigger, condition, action or done text says: a one-digit code and its
// argument, compared as exact text.
struct GuideParams {
    std::string Type;
    std::string Param;

    TH_FIELDS(Type, Param)

    // Reads one of a sub-step's texts; a text that does not read gives an empty record (logged), which
    // matches no event.
    static GuideParams Parse(std::string_view text);

    friend bool operator==(const GuideParams&, const GuideParams&) = default;
};

}  // namespace th
