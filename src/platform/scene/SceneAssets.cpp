/*
 * Holds the process-wide asset resolver and a table from asset addresses to the keys they were
 * loaded by. One mutex guards both, and the default resolver is made on first request.
 */
#include "platform/scene/SceneAssets.h"

#include <mutex>
#include <unordered_map>
#include <utility>

#include "platform/scene/FileAssetResolver.h"
#include "platform/scene/PrefabLibrary.h"

namespace th {

namespace {

struct RememberedKey {
    // Weak, so remembering a key does not keep the asset alive, and an entry whose address is
    // later reused by another asset is seen as expired.
    std::weak_ptr<const void> asset;
    std::string key;
};

struct AssetsState {
    std::mutex mutex;
    std::shared_ptr<AssetResolver> resolver;
    std::unordered_map<const void*, RememberedKey> keys;
};

AssetsState& SceneAssetState() {
    static AssetsState state;
    return state;
}

}  // namespace

std::shared_ptr<AssetResolver> SceneAssets::sharedResolver() {
    std::lock_guard lock(SceneAssetState().mutex);
    if (!SceneAssetState().resolver) SceneAssetState().resolver = std::make_shared<FileAssetResolver>();
    return SceneAssetState().resolver;
}

AssetResolver& SceneAssets::resolver() {
    // The reference stays valid only while something still owns that resolver; hold
    // sharedResolver() to keep it across a SetResolver call.
    return *sharedResolver();
}

void SceneAssets::SetResolver(std::shared_ptr<AssetResolver> resolver) {
    {
        std::lock_guard lock(SceneAssetState().mutex);
        SceneAssetState().resolver = std::move(resolver);
    }
    // Runs after the lock is released, because the mutex is not recursive.
    PrefabLibrary::ClearCache();
}

void SceneAssets::RememberKey(const std::shared_ptr<const void>& asset, const std::string& key) {
    if (!asset) return;
    std::lock_guard lock(SceneAssetState().mutex);
    auto& keys = SceneAssetState().keys;
    // Drop the entries of assets that are gone now and then, so the table stays as small as the cache.
    if (keys.size() > 256 && keys.size() % 256 == 0) {
        // The first sweep comes at 512 entries, as 256 is not above the limit.
        std::erase_if(keys, [](const auto& entry) { return entry.second.asset.expired(); });
    }
    keys[asset.get()] = RememberedKey{asset, key};
}

std::string SceneAssets::KeyOf(const void* asset) {
    if (!asset) return {};
    std::lock_guard lock(SceneAssetState().mutex);
    auto it = SceneAssetState().keys.find(asset);
    if (it == SceneAssetState().keys.end() || it->second.asset.expired()) return {};
    return it->second.key;
}

}  // namespace th
