#pragma once

#include <string>

#include "content/ContentSource.h"

namespace th {

// The game's keys served by the keyed asset system: its catalog, bundles and remote updates. Every
// failure of the system fails the task with a ContentError carrying the system's reason.
class AssetContentSource : public ContentSource {
public:
    // Registers the asset types the game adds to the catalog's ("ShaderVariantCollection").
    AssetContentSource();
    static void RegisterTypes();

    Task<void> Initialize() override;
    Task<ContentHandle> CheckForCatalogUpdates() override;
    Task<LoadedScene> LoadScene(std::string key, LoadSceneMode mode, bool activateOnLoad,
                                int priority) override;
    Task<void> UnloadScene(LoadedScene scene) override;
    Task<ContentInstance> Instantiate(std::string key, Transform* parent, bool instantiateInWorldSpace,
                                      bool trackHandle) override;
    Task<ContentHandle> LoadAsset(std::string key, AssetRequest request) override;
};

}  // namespace th
