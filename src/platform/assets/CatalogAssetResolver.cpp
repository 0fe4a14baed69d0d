/*
 * Answers lookups made by scene and prefab files from assets the asset system already has loaded,
 * and passes the rest to files_. Scene and prefab keys are first translated to the catalog's
 * spelling by CatalogKey; model and mesh keys are used as written. A key that is listed but not
 * loaded also goes to files_.
 */
#include "platform/assets/CatalogAssetResolver.h"

#include "platform/assets/AssetSystem.h"
#include "platform/assets/SceneFileAsset.h"
#include "platform/render/Model.h"

namespace th {

// The exact spelling wins over a translated one, whatever the type. The local shared_ptr keeps one
// catalog alive for both lookups.
std::string CatalogAssetResolver::CatalogKey(AssetType type, std::string_view key) {
    std::shared_ptr<const Catalog> catalog = AssetSystem::catalog();
    if (!catalog || key.empty()) return {};
    if (catalog->Find(key)) return std::string(key);
    // The spellings scene files use for keys the catalog writes otherwise.
    auto without = [&](std::string_view prefix) -> std::optional<std::string_view> {
        if (key.size() > prefix.size() && key.substr(0, prefix.size()) == prefix)
            return key.substr(prefix.size());
        return std::nullopt;
    };
    // A prefix is stripped only when something follows it. The result is just a guess until the
    // catalog is found to list it.
    std::string candidate;
    if (type == AssetType::Prefab) {
        if (auto rest = without("prefabs/")) candidate = std::string(*rest);
    } else if (type == AssetType::Scene) {
        auto rest = without("scenes/");
        candidate = "Scene/" + std::string(rest ? *rest : key);
    }
    if (!candidate.empty() && catalog->Find(candidate)) return candidate;
    return {};
}

std::optional<AssetText> CatalogAssetResolver::LoadText(AssetType type, std::string_view key,
                                                        std::string& error) {
    std::string catalogKey = CatalogKey(type, key);
    if (auto asset = AssetSystem::FindLoaded<SceneFileAsset>(catalogKey))
        return AssetText{asset->text, asset->file};
    // The fallback gets the key as the caller wrote it, not the translated one.
    return files_.LoadText(type, key, error);
}

std::shared_ptr<const Model> CatalogAssetResolver::LoadModel(std::string_view key, std::string& error) {
    if (auto model = AssetSystem::FindLoaded<Model>(std::string(key))) return model;
    return files_.LoadModel(key, error);
}

// A mesh has no catalog lookup of its own: its key names the model that carries it.
std::shared_ptr<Mesh> CatalogAssetResolver::LoadMesh(std::string_view key, std::string& error) {
    if (auto model = AssetSystem::FindLoaded<Model>(std::string(key))) return model->mesh;
    return files_.LoadMesh(key, error);
}

std::shared_ptr<Material> CatalogAssetResolver::LoadMaterial(std::string_view key, std::string& error) {
    return files_.LoadMaterial(key, error);
}

std::shared_ptr<Sprite> CatalogAssetResolver::LoadSprite(std::string_view key, int pixelSize,
                                                         std::string& error) {
    return files_.LoadSprite(key, pixelSize, error);
}

// Being listed in the catalog is enough here; whether the asset is loaded is not asked.
bool CatalogAssetResolver::Exists(AssetType type, std::string_view key, std::string& error) {
    if ((type == AssetType::Scene || type == AssetType::Prefab) && !CatalogKey(type, key).empty())
        return true;
    if (type == AssetType::Model && AssetSystem::catalog() && AssetSystem::catalog()->Find(key)) return true;
    return files_.Exists(type, key, error);
}

}  // namespace th
