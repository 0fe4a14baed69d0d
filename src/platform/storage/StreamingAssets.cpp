/*
 * Reads files from the streaming assets folder by relative path. Both readers first pass the path
 * through PathOf, which checks it against the folder, and stop with nothing if it is refused, so
 * File sees only resolved paths.
 */
#include "platform/storage/StreamingAssets.h"

#include "platform/storage/AssetPath.h"
#include "platform/storage/File.h"
#include "platform/storage/Storage.h"

namespace th {

std::optional<std::string> StreamingAssets::PathOf(std::string_view relativePath) {
    return AssetPath::Resolve(Storage::streamingAssetsPath(), relativePath, "StreamingAssets");
}

std::optional<std::string> StreamingAssets::ReadText(std::string_view relativePath) {
    std::optional<std::string> file = PathOf(relativePath);
    if (!file) return std::nullopt;
    return File::ReadAllText(*file);
}

std::optional<std::vector<std::uint8_t>> StreamingAssets::ReadBytes(std::string_view relativePath) {
    std::optional<std::string> file = PathOf(relativePath);
    if (!file) return std::nullopt;
    return File::ReadAllBytes(*file);
}

}  // namespace th
