/*
 * Picks an unused name beside a file, then either renames the file to it or writes the given text
 * there.
 */
#include "config/UnreadableFile.h"

#include <filesystem>
#include <system_error>

#include "platform/storage/File.h"

namespace th {

std::string UnreadableFile::FreeName(const std::string& path) {
    std::string candidate = path + ".corrupt";
    std::error_code error;
    // With "a.json.corrupt" taken, the next try is "a.json.corrupt.2". An error during the check
    // makes exists return false, so that name counts as free.
    for (int n = 2; std::filesystem::exists(candidate, error); ++n)
        candidate = path + ".corrupt." + std::to_string(n);
    return candidate;
}

std::optional<std::string> UnreadableFile::KeepAside(const std::string& path) {
    std::string aside = FreeName(path);
    if (!File::Move(path, aside)) return std::nullopt;
    return aside;
}

std::optional<std::string> UnreadableFile::KeepTextAside(const std::string& path, const std::string& text) {
    std::string aside = FreeName(path);
    if (!File::WriteAllText(aside, text)) return std::nullopt;
    return aside;
}

}  // namespace th
