#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "platform/scene/AssetResolver.h"

namespace th {

// The shipped assets folder as an asset source. Keys and what they name:
//   scenes   "Scene/Home", "scenes/Home" or "Home"      -> scenes/Home.json
//   prefabs  "prefabs/table" or "UI/PauseUI/PauseUI"    -> prefabs/table.json,
//   prefabs/UI/PauseUI/PauseUI.json models   "models/bed"            the model library's model
//   (assets/models/bed.json); a mesh key
//                                    names a model too and gives its merged mesh
//   materials "materials/wood"       one of the material library's surface kinds, or a paint:
//                                    materials/<name>.json, {"base": "<kind>", "color": "#RRGGBB"}
//   sprites  "sprites/star"          a procedural sprite key, else sprites/star.png (or .jpg)
//   fonts    "fonts/display"         "text" and "display" are built in, else fonts/<name>.ttf / .otf
//   audio    "audio/click"           audio/click.wav or .mp3, else StreamingAssets/Audio/click.mp3 or .wav
class FileAssetResolver : public AssetResolver {
public:
    // An empty root follows Storage::assetsRoot(). Models always come through the model library,
    // which reads the assets root.
    explicit FileAssetResolver(std::string root = "");

    std::string root() const;
    // The file of a scene or prefab key relative to the root; nothing for a key that is empty or could
    // leave the root.
    static std::optional<std::string> RelativePath(AssetType type, std::string_view key);

    std::optional<AssetText> LoadText(AssetType type, std::string_view key, std::string& error) override;
    std::shared_ptr<const Model> LoadModel(std::string_view key, std::string& error) override;
    std::shared_ptr<Mesh> LoadMesh(std::string_view key, std::string& error) override;
    std::shared_ptr<Material> LoadMaterial(std::string_view key, std::string& error) override;
    std::shared_ptr<Sprite> LoadSprite(std::string_view key, int pixelSize, std::string& error) override;
    bool Exists(AssetType type, std::string_view key, std::string& error) override;

private:
    // The name after the folder prefix ("models/bed" -> "bed"), or nothing (with `error`) when the key
    // does not start with it or is unsafe.
    static std::optional<std::string> NameIn(std::string_view prefix, AssetType type, std::string_view key,
                                             std::string& error);
    std::optional<std::string> FirstExisting(const std::string& base,
                                             std::initializer_list<const char*> extensions) const;
    // A paint file: its base kind in its own colour (part colours multiply with it).
    std::shared_ptr<Material> LoadPaint(const std::string& name, const std::string& path, std::string& error);

    std::string root_;
    std::mutex mutex_;
    std::map<std::string, std::shared_ptr<Sprite>, std::less<>> imageSprites_;
    std::map<std::string, std::shared_ptr<Material>, std::less<>> paints_;
};

}  // namespace th
