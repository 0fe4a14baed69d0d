#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/scene/AssetResolver.h"
#include "platform/scene/FileAssetResolver.h"

namespace th {

// What scene and prefab files name, served from the keyed asset system: a scene, prefab, model or
// mesh key gives the asset the system has loaded (a scene's dependencies are loaded before it is
// built), found by its catalog key or as scene files spell it ("prefabs/Demo/Counter" for the
// prefab "Demo/Counter", "scenes/Home" or "Home" for "Scene/Home"). Anything else (materials,
// sprites, fonts, keys outside the catalog) comes from the shipped assets folder as before.
class CatalogAssetResolver : public AssetResolver {
public:
    std::optional<AssetText> LoadText(AssetType type, std::string_view key, std::string& error) override;
    std::shared_ptr<const Model> LoadModel(std::string_view key, std::string& error) override;
    std::shared_ptr<Mesh> LoadMesh(std::string_view key, std::string& error) override;
    std::shared_ptr<Material> LoadMaterial(std::string_view key, std::string& error) override;
    std::shared_ptr<Sprite> LoadSprite(std::string_view key, int pixelSize, std::string& error) override;
    bool Exists(AssetType type, std::string_view key, std::string& error) override;

    // The catalog key of what a key names, or empty when the catalog has nothing for it.
    static std::string CatalogKey(AssetType type, std::string_view key);

private:
    FileAssetResolver files_;
};

}  // namespace th
