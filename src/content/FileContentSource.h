#pragma once

#include <any>
#include <functional>
#include <map>
#include <string>
#include <typeindex>

#include "content/ContentSource.h"

namespace th {

// The content shipped in the assets folder, served by key: scenes through the scene manager (its
// build list, registered scenes and scene files: "Scene/Home" is scenes/Home.json), object templates
// through the prefab library ("UI/PauseUI/PauseUI" is prefabs/UI/PauseUI/PauseUI.json), and assets
// through loaders by type: prefab files (SceneFileAsset, not instantiated), and shader variant
// collections ("Shader/svc" is shaders/svc.json). Scenes the scene manager knows by name (registered
// in code) load as well, which is what tests use for rooms the assets do not ship.
class FileContentSource : public ContentSource {
public:
    // Reads the asset of a key, or gives an empty std::any with `error` set.
    using AssetLoader = std::function<std::any(const std::string& key, std::string& error)>;

    FileContentSource();

    // Adds or replaces the loader of a type (its result is held as std::shared_ptr<T>).
    void SetLoader(std::type_index type, AssetLoader loader);

    // The shipped folder needs no catalog: ready next frame, never an update.
    Task<void> Initialize() override;
    Task<ContentHandle> CheckForCatalogUpdates() override;
    Task<LoadedScene> LoadScene(std::string key, LoadSceneMode mode, bool activateOnLoad,
                                int priority) override;
    Task<void> UnloadScene(LoadedScene scene) override;
    Task<ContentInstance> Instantiate(std::string key, Transform* parent, bool instantiateInWorldSpace,
                                      bool trackHandle) override;
    Task<ContentHandle> LoadAsset(std::string key, AssetRequest request) override;

    // The file of a shader variant collection key relative to the assets root, or "" when the key is
    // not a "Shader/" key.
    static std::string ShaderFile(const std::string& key);

private:
    std::map<std::type_index, AssetLoader> loaders_;
};

}  // namespace th
