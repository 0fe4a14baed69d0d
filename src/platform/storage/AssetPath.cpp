/*
 * Splits a caller's path at slashes and refuses any ".." component, judging the text alone without
 * touching the disk, then joins an accepted path to the root.
 */
#include "platform/storage/AssetPath.h"

#include "platform/log/Debug.h"

namespace th {

bool AssetPath::IsSafeRelative(std::string_view relative) {
    if (relative.empty() || relative.front() == '/') return false;
    if (relative.find('\\') != std::string_view::npos) return false;
    if (relative.find('\0') != std::string_view::npos) return false;
    std::size_t start = 0;
    // The <= also visits what follows a trailing slash, an empty component that passes. In "a/.."
    // the second component starts at 2 and is refused, while "a..b" passes.
    while (start <= relative.size()) {
        std::size_t end = relative.find('/', start);
        if (end == std::string_view::npos) end = relative.size();
        if (relative.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

std::optional<std::string> AssetPath::Resolve(const std::string& root, std::string_view relative,
                                              std::string_view what) {
    if (!IsSafeRelative(relative)) {
        Debug::LogError(std::string(what) + ": refusing path outside the assets folder: \"" +
                        std::string(relative) + "\"");
        return std::nullopt;
    }
    return root + "/" + std::string(relative);
}

}  // namespace th
