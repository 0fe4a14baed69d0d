/*
 * Turns a resource path without extension into a file on disk, then reads it as text or bytes.
 * Both loaders go through Locate, so they agree on which file a path means.
 */
#include "platform/storage/Resources.h"

#include "platform/storage/AssetPath.h"
#include "platform/storage/File.h"
#include "platform/storage/Storage.h"

namespace th {

std::optional<std::string> Resources::Locate(std::string_view path) {
    std::optional<std::string> base = AssetPath::Resolve(Storage::resourcesRoot(), path, "Resources");
    if (!base) return std::nullopt;
    // The order settles name clashes: with A.json and A.txt side by side, "A" gives A.json, even
    // to LoadBytes.
    for (const char* extension : {".json", ".txt", ".bytes"}) {
        std::string candidate = *base + extension;
        if (File::Exists(candidate)) return candidate;
    }
    return std::nullopt;
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
    std::optional<std::string> file = Locate(path);
    if (!file) return std::nullopt;
    return File::ReadAllText(*file);
}

std::optional<std::vector<std::uint8_t>> Resources::LoadBytes(std::string_view path) {
    std::optional<std::string> file = Locate(path);
    if (!file) return std::nullopt;
    return File::ReadAllBytes(*file);
}

}  // namespace th
