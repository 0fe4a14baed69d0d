#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace th {

// Joins a caller-supplied relative path onto a read-only asset root, refusing any path that could
// reach outside it: empty, absolute, containing a ".." component, a backslash or a NUL byte.
class AssetPath {
public:
    static bool IsSafeRelative(std::string_view relative);
    // root + "/" + relative, or nothing (with an error naming `what` and the path) when unsafe.
    static std::optional<std::string> Resolve(const std::string& root, std::string_view relative,
                                              std::string_view what);
};

}  // namespace th
