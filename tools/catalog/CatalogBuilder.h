#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ContentGroup.h"
#include "platform/assets/Catalog.h"

namespace th {

// Builds the content of the keyed asset system from assets/: the catalog and its bundles.
//
// The groups file says what goes where:
//   {"catalogId": "Main",
//    "groups": [{"name": "ui", "location": "local", "packing": "together", "labels": ["UI"],
//                "entries": [{"folder": "prefabs/UI", "suffix": ".json", "keyPrefix": "UI/", "type":
//                "Prefab"}]}]}
//
// Dependencies are found in the files themselves: a JSON string value that is another asset's key
// ("models/bed" in a scene), its file path without the suffix ("prefabs/table" for the prefab keyed
// "table") or a name its entry lists in "alsoNamed" makes that asset a dependency. Output folder:
//   catalog.json, catalog.hash, settings.json, bundles/<local bundles>,
//   remote/catalog.json, remote/catalog.hash, remote/<remote bundles>   (what the content server serves)
class CatalogBuilder {
public:
    struct Options {
        std::string assetsRoot;
        std::string groupsFile;
        std::string outDir;
        // Written to settings.json for the game to find the remote catalog; may be empty.
        std::string remoteCatalogUrl;
    };

    static std::optional<std::vector<ContentGroup>> ParseGroups(std::string_view text, std::string& catalogId,
                                                                std::string& error);
    // The catalog of the groups over an assets folder, with the bytes of every bundle by name.
    static std::optional<Catalog> Build(const std::string& assetsRoot,
                                        const std::vector<ContentGroup>& groups, const std::string& catalogId,
                                        std::map<std::string, std::vector<std::uint8_t>>& bundles,
                                        std::string& error);
    // Reads the groups, builds and writes the output folder (removing bundles no longer listed).
    static std::optional<Catalog> Run(const Options& options, std::string& error);
};

}  // namespace th
