#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/assets/CatalogBundle.h"

namespace th {

// The folder of downloaded bundles. A bundle is stored under its SHA-256 ("<hash>.bundle"), never
// under a name the server supplied, and written atomically, so a crash mid-write leaves either the
// old state or the whole verified file.
class AssetCache {
public:
    explicit AssetCache(std::string folder) : folder_(std::move(folder)) {}

    const std::string& folder() const { return folder_; }
    std::string PathFor(const CatalogBundle& bundle) const;
    // Present with the size the catalog gives (the content is verified when read for use).
    bool Contains(const CatalogBundle& bundle) const;
    std::optional<std::vector<std::uint8_t>> Read(const CatalogBundle& bundle) const;
    bool Store(const CatalogBundle& bundle, std::span<const std::uint8_t> bytes) const;
    bool Remove(const CatalogBundle& bundle) const;

    // An interrupted download's bytes so far ("<hash>.partial"; never read as a bundle), so the
    // next try asks the server only for the rest.
    std::string PartialPathFor(const CatalogBundle& bundle) const;
    std::int64_t PartialSize(const CatalogBundle& bundle) const;
    bool RemovePartial(const CatalogBundle& bundle) const;
    // Turns the verified partial file into the cached bundle (a rename: all or nothing).
    bool CommitPartial(const CatalogBundle& bundle) const;
    // Creates the folder; false when it cannot be written.
    bool Prepare() const;
    // Removes every file of the folder (bundles and leftovers of interrupted writes); returns how
    // many went.
    int Clear() const;
    // File names of the cached bundles.
    std::vector<std::string> Files() const;

private:
    std::string folder_;
};

}  // namespace th
