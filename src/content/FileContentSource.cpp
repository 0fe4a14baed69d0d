/*
 * Serves keys straight from the assets folder, with no catalog and no remote content. Scenes go
 * through SceneManager, objects through PrefabLibrary, and assets through a table of loaders
 * chosen by the requested type. Operations that have nothing to wait for still wait one frame,
 * which keeps the ContentSource promise that nothing completes in the frame it was asked for.
 * Loaders report failure through an empty std::any and an error text, which LoadAsset turns into a
 * ContentError.
 */
#include "content/FileContentSource.h"

#include <memory>
#include <utility>
#include <vector>

#include "content/ContentError.h"
#include "content/ShaderVariantCollection.h"
#include "platform/assets/SceneFileAsset.h"
#include "platform/async/Tasks.h"
#include "platform/core/Object.h"
#include "platform/scene/AssetType.h"
#include "platform/scene/PrefabLibrary.h"
#include "platform/scene/SceneAssets.h"
#include "platform/serial/JsonUtility.h"
#include "platform/storage/File.h"
#include "platform/storage/Storage.h"

namespace th {

namespace {

constexpr std::string_view kShaderPrefix = "Shader/";

std::any LoadPrefabFile(const std::string& key, std::string& error) {
    auto text = SceneAssets::resolver().LoadText(AssetType::Prefab, key, error);
    if (!text) return {};
    auto parsed = JsonUtility::Parse(text->text);
    if (!parsed) {
        error = text->file + ": " + parsed.error;
        return {};
    }
    // The std::any must hold exactly std::shared_ptr<SceneFileAsset>, since ContentHandle::Result
    // finds a value only under its exact type.
    return std::make_shared<SceneFileAsset>(SceneFileAsset{key, text->file, text->text, std::move(*parsed)});
}

std::any LoadShaderVariants(const std::string& key, std::string& error) {
    std::string relative = FileContentSource::ShaderFile(key);
    // An empty name means the key was refused, so the error speaks of the key's form and no file
    // is looked for.
    if (relative.empty()) {
        error = "shader variant keys start with 'Shader/': '" + key + "'";
        return {};
    }
    std::string path = Storage::assetsRoot() + "/" + relative;
    auto text = File::ReadAllText(path);
    if (!text) {
        error = "no shader variant collection '" + key + "' (" + path + ")";
        return {};
    }
    auto collection = JsonUtility::FromJson<ShaderVariantCollection>(*text);
    if (!collection) {
        error = path + ": " + collection.error;
        return {};
    }
    return std::make_shared<ShaderVariantCollection>(std::move(*collection));
}

}  // namespace

FileContentSource::FileContentSource() {
    SetLoader(typeid(SceneFileAsset), LoadPrefabFile);
    SetLoader(typeid(ShaderVariantCollection), LoadShaderVariants);
}

void FileContentSource::SetLoader(std::type_index type, AssetLoader loader) {
    loaders_[type] = std::move(loader);
}

std::string FileContentSource::ShaderFile(const std::string& key) {
    // The prefix alone is refused too, as it names no file. "Shader/svc" passes, and dropping its
    // first 7 characters gives "shaders/svc.json".
    if (key.size() <= kShaderPrefix.size() || key.compare(0, kShaderPrefix.size(), kShaderPrefix) != 0)
        return "";
    return "shaders/" + key.substr(kShaderPrefix.size()) + ".json";
}

Task<void> FileContentSource::Initialize() {
    co_await Tasks::NextFrame();
}

Task<ContentHandle> FileContentSource::CheckForCatalogUpdates() {
    co_await Tasks::NextFrame();
    co_return ContentHandle("CheckCatalogsOperation", std::vector<std::string>(), nullptr);
}

Task<LoadedScene> FileContentSource::LoadScene(std::string key, LoadSceneMode mode, bool activateOnLoad,
                                               int /*priority: loads run in the order asked*/) {
    std::shared_ptr<AsyncOperation> operation = SceneManager::LoadSceneAsync(key, mode);
    // Set before the first wait, while the load has only just been asked for.
    if (!activateOnLoad) operation->SetAllowSceneActivation(false);
    Scene scene = co_await Tasks::WaitFor(operation);
    if (operation->failed()) throw ContentError("scene '" + key + "': " + operation->error());
    // The ticket has no release action, so releasing it alone does not unload the scene;
    // UnloadScene does that.
    co_return LoadedScene{scene, operation, ContentHandle(key, scene, nullptr)};
}

Task<void> FileContentSource::UnloadScene(LoadedScene scene) {
    // The ticket and the scene are checked separately: the scene may have gone by another way
    // while its ticket is still valid.
    if (!scene.handle.IsValid() || !scene.isLoaded())
        throw ContentError("unloading a scene that is not loaded");
    std::shared_ptr<AsyncOperation> operation = SceneManager::UnloadSceneAsync(scene.scene);
    co_await Tasks::WaitFor(operation);
    // The ticket is handed back even when the unload failed. Its key stays readable after the
    // release, which the message below relies on.
    scene.handle.Release();
    if (operation->failed())
        throw ContentError("unloading scene '" + scene.handle.key() + "': " + operation->error());
}

Task<ContentInstance> FileContentSource::Instantiate(std::string key, Transform* parent,
                                                     bool /*instantiateInWorldSpace*/, bool /*trackHandle*/) {
    // The parent is held weakly across the wait: it may go with its scene meanwhile.
    Ptr<Transform> parentRef = parent;
    co_await Tasks::NextFrame();
    // The raw parent is only compared with null here, never followed. Without this check a
    // destroyed parent would look like no parent at all, and the object would be made outside the
    // place it was asked for.
    if (parent && !parentRef) throw ContentError("the parent for '" + key + "' was destroyed");
    GameObject* made = PrefabLibrary::Instantiate(key, parentRef.get());
    if (!made) throw ContentError("no template '" + key + "'");
    Ptr<GameObject> object = made;
    ContentHandle handle(key, object, [object] {
        // The object may already be gone, or on its way out with its scene, when the ticket is
        // released; it is then left alone.
        if (object && !object->isDestroying()) Object::Destroy(object.get());
    });
    co_return ContentInstance{object, handle};
}

Task<ContentHandle> FileContentSource::LoadAsset(std::string key, AssetRequest request) {
    // The loader is taken before the wait: the source may be replaced meanwhile.
    auto found = loaders_.find(request.type);
    // A copy, so that nothing after the wait touches the members of this source.
    AssetLoader loader = found == loaders_.end() ? AssetLoader() : found->second;
    co_await Tasks::NextFrame();
    if (!loader) throw ContentError("no loader for the type of '" + key + "'");
    std::string error;
    std::any asset = loader(key, error);
    if (!asset.has_value()) throw ContentError(error);
    // No release action is needed: the ticket holds the shared pointer and drops it on release.
    // The asset lives on while others still hold a copy.
    co_return ContentHandle(key, std::move(asset), nullptr);
}

}  // namespace th
