#pragma once

#include <memory>
#include <string>

#include "platform/scene/AssetResolver.h"

namespace th {

// The asset resolver scene and prefab files use, and the keys of the assets it handed out (so a
// field holding one can be written back as {"asset": key}).
class SceneAssets {
public:
    // The resolver in use: the one set, else a FileAssetResolver over the assets root.
    static AssetResolver& resolver();
    static std::shared_ptr<AssetResolver> sharedResolver();
    // Null goes back to the default. Clears the prefab library's cache of parsed files.
    static void SetResolver(std::shared_ptr<AssetResolver> resolver);

    // Remembers the key an asset was loaded by (kept while the asset lives).
    static void RememberKey(const std::shared_ptr<const void>& asset, const std::string& key);
    // "" for an asset no file named.
    static std::string KeyOf(const void* asset);
};

}  // namespace th
