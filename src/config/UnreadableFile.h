#pragma once

#include <optional>
#include <string>

namespace th {

// Moves a file the game cannot read out of the way, so the game can start over from built-in data
// or defaults without destroying what the player or a designer put there.
class UnreadableFile {
public:
    // Renames `path` to the first free name of path + ".corrupt", ".corrupt.2", ".corrupt.3", ...
    // Returns the new name, or nothing when the file could not be moved (logged by the file layer).
    static std::optional<std::string> KeepAside(const std::string& path);
    // Writes `text` (data that came from somewhere other than a file) under such a name beside `path`.
    static std::optional<std::string> KeepTextAside(const std::string& path, const std::string& text);

private:
    static std::string FreeName(const std::string& path);
};

}  // namespace th
