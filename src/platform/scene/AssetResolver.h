#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/scene/AssetType.h"

namespace th {

class Material;
class Mesh;
class Sprite;
struct Model;

// The text of a scene or prefab file and the name messages give it (its path, or a catalog entry).
struct AssetText {
    std::string text;
    std::string file;
};

// Where scene and prefab files get what they name by key. The default (FileAssetResolver) reads the
// shipped assets folder; the keyed asset system plugs in its own through SceneAssets::SetResolver.
// Every call that finds nothing returns null / false and says why in `error` ("no model 'models/x'").
class AssetResolver {
public:
    virtual ~AssetResolver() = default;

    // Scene and prefab text by key (AssetType::Scene or AssetType::Prefab).
    virtual std::optional<AssetText> LoadText(AssetType type, std::string_view key, std::string& error) = 0;
    virtual std::shared_ptr<const Model> LoadModel(std::string_view key, std::string& error) = 0;
    virtual std::shared_ptr<Mesh> LoadMesh(std::string_view key, std::string& error) = 0;
    virtual std::shared_ptr<Material> LoadMaterial(std::string_view key, std::string& error) = 0;
    // pixelSize is what the file asked for (procedural sprites are drawn at that size).
    virtual std::shared_ptr<Sprite> LoadSprite(std::string_view key, int pixelSize, std::string& error) = 0;
    // For assets files only name for now (fonts, audio clips) and prefab keys: whether one exists.
    virtual bool Exists(AssetType type, std::string_view key, std::string& error) = 0;
};

}  // namespace th
