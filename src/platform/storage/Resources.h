#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace th {

// Built-in resources shipped under assets/Resources, addressed by path without extension
// ("Config/LevelConfig"). The file found is the first of .json, .txt and .bytes that exists.
class Resources {
public:
    // Nothing when no such resource exists, or (logged) when the path would leave the root.
    static std::optional<std::string> LoadText(std::string_view path);
    static std::optional<std::vector<std::uint8_t>> LoadBytes(std::string_view path);
    // The file a path resolves to, if any.
    static std::optional<std::string> Locate(std::string_view path);
};

}  // namespace th
