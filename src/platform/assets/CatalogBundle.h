#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace th {

// Where a bundle comes from: shipped in the app's content folder, or downloaded from the remote
// content server into the cache.
enum class BundleLocation { Local, Remote };

// One bundle of the catalog: a file of packed assets with its size and SHA-256.
struct CatalogBundle {
    std::string name;
    // File name in the content folder or on the server ("ui_3fa1c2d4.bundle"): a plain name, never
    // a path.
    std::string file;
    BundleLocation location = BundleLocation::Local;
    std::int64_t size = 0;
    std::string hash;
    // The asset files packed inside, as the assets name them.
    std::vector<std::string> files;
};

}  // namespace th
