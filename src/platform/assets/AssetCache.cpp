/*
 * Keeps downloaded bundles as files in one folder, each named by its catalog hash. A download
 * grows in the ".partial" file and CommitPartial renames it to ".bundle", while Store writes a
 * whole bundle in one go. Nothing is held in memory but the folder path, so every answer comes
 * from the disk at the time of the call.
 */
#include "platform/assets/AssetCache.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/storage/File.h"

namespace th {

namespace fs = std::filesystem;

std::string AssetCache::PathFor(const CatalogBundle& bundle) const {
    return folder_ + "/" + bundle.hash + ".bundle";
}

bool AssetCache::Contains(const CatalogBundle& bundle) const {
    std::error_code ec;
    // A missing file sets ec instead of throwing, and so counts as not cached.
    auto size = fs::file_size(PathFor(bundle), ec);
    return !ec && static_cast<std::int64_t>(size) == bundle.size;
}

std::optional<std::vector<std::uint8_t>> AssetCache::Read(const CatalogBundle& bundle) const {
    return File::ReadAllBytes(PathFor(bundle));
}

bool AssetCache::Store(const CatalogBundle& bundle, std::span<const std::uint8_t> bytes) const {
    return File::CreateDirectories(folder_) && File::WriteAllBytes(PathFor(bundle), bytes);
}

bool AssetCache::Remove(const CatalogBundle& bundle) const {
    return File::Delete(PathFor(bundle));
}

std::string AssetCache::PartialPathFor(const CatalogBundle& bundle) const {
    return folder_ + "/" + bundle.hash + ".partial";
}

std::int64_t AssetCache::PartialSize(const CatalogBundle& bundle) const {
    std::error_code ec;
    auto size = fs::file_size(PartialPathFor(bundle), ec);
    // No partial file reads as 0 bytes, which means starting from the beginning.
    return ec ? 0 : static_cast<std::int64_t>(size);
}

bool AssetCache::RemovePartial(const CatalogBundle& bundle) const {
    std::error_code ec;
    return fs::remove(PartialPathFor(bundle), ec);
}

bool AssetCache::CommitPartial(const CatalogBundle& bundle) const {
    std::error_code ec;
    // Both names lie in the same folder, and the rename replaces a bundle already stored under
    // that hash.
    fs::rename(PartialPathFor(bundle), PathFor(bundle), ec);
    return !ec;
}

bool AssetCache::Prepare() const {
    // Quietly: a cache that cannot be made is reported once by the download that wanted it.
    std::error_code ec;
    fs::create_directories(folder_, ec);
    // create_directories also returns false for a folder that already exists, so the answer is
    // taken from the folder itself.
    return fs::is_directory(folder_, ec);
}

int AssetCache::Clear() const {
    int removed = 0;
    std::error_code ec;
    // Paths are collected first because deleting entries during the walk could disturb the
    // iterator.
    std::vector<fs::path> files;
    for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec))
        if (std::error_code e; it->is_regular_file(e)) files.push_back(it->path());
    for (const fs::path& file : files)
        if (std::error_code e; fs::remove(file, e)) ++removed;
    return removed;
}

std::vector<std::string> AssetCache::Files() const {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        // The suffix has 7 characters, so a longer name has something before it.
        if (name.size() > 7 && name.ends_with(".bundle") && name[0] != '.') names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace th
