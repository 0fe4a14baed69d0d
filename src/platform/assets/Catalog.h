#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/assets/CatalogAsset.h"
#include "platform/assets/CatalogBundle.h"

namespace th {

// The table of contents of the keyed asset system: every asset by key, with its type, labels,
// bundle and dependencies, and every bundle with its size and SHA-256.
//
//   {"format": 1, "catalogId": "Main", "version": "2c41a0...", "labels": ["Remote", "UI"],
//    "bundles": [{"name": "ui", "file": "ui_2c41a0d3.bundle", "location": "local",
//                 "size": 5120, "hash": "<64 hex>", "files": ["prefabs/UI/PauseUI/PauseUI.prefab.json"]}],
//    "assets":  [{"key": "UI/PauseUI/PauseUI", "type": "Prefab", "bundle": "ui",
//                 "file": "prefabs/UI/PauseUI/PauseUI.prefab.json", "labels": ["UI"],
//                 "dependencies": ["Model/chair"]}]}
//
// "labels" declares labels that exist even when no asset carries them (a build without remote
// content still has the label "Remote", naming nothing); it is optional.
//
// Parsing checks everything a download could get wrong: unique names and keys, plain bundle file
// names, safe relative file paths, 64-digit hashes, assets pointing at bundles that hold their
// file, dependencies on existing keys without cycles. Unknown members are ignored.
class Catalog {
public:
    static constexpr int kFormat = 1;

    Catalog() = default;
    Catalog(std::string id, std::string version);

    static std::optional<Catalog> Parse(std::string_view text, std::string& error);
    // Pretty JSON in the layout above; Parse(ToJson()) gives the same catalog.
    std::string ToJson() const;

    // Building (the catalog tool): add everything, then Validate.
    void AddBundle(CatalogBundle bundle);
    void AddAsset(CatalogAsset asset);
    void DeclareLabel(std::string label);
    bool Validate(std::string& error);

    const std::string& id() const { return id_; }
    const std::string& version() const { return version_; }
    const std::vector<CatalogBundle>& bundles() const { return bundles_; }
    const std::vector<CatalogAsset>& assets() const { return assets_; }
    const std::vector<std::string>& declaredLabels() const { return labels_; }

    const CatalogAsset* Find(std::string_view key) const;
    const CatalogBundle* FindBundle(std::string_view name) const;
    std::vector<const CatalogAsset*> WithLabel(std::string_view label) const;
    // Declared, or carried by an asset.
    bool HasLabel(std::string_view label) const;
    // The asset and everything it depends on, directly or not, each once, the asset first.
    std::vector<const CatalogAsset*> WithDependencies(const CatalogAsset& asset) const;
    // The bundles those assets are read from, each once.
    std::vector<const CatalogBundle*> BundlesFor(const CatalogAsset& asset) const;

    // A bundle file name as the catalog may give it: letters, digits, '_', '-', '.'; not "." or "..".
    static bool IsPlainFileName(std::string_view name);

private:
    std::string id_ = "Main";
    std::string version_;
    std::vector<CatalogBundle> bundles_;
    std::vector<CatalogAsset> assets_;
    std::vector<std::string> labels_;
    std::unordered_map<std::string, std::size_t> assetIndex_;
    std::unordered_map<std::string, std::size_t> bundleIndex_;
};

}  // namespace th
