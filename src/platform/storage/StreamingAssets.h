#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace th {

// Files shipped as they are under assets/StreamingAssets (music and sound clips), addressed by
// their path relative to that folder, extension included.
class StreamingAssets {
public:
    // Nothing when missing, or (logged) when the path would leave the folder.
    static std::optional<std::string> ReadText(std::string_view relativePath);
    static std::optional<std::vector<std::uint8_t>> ReadBytes(std::string_view relativePath);
    // The full path of a file there, or nothing (logged) for an unsafe path.
    static std::optional<std::string> PathOf(std::string_view relativePath);
};

}  // namespace th
