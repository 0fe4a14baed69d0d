/*
 * Builds keys and passes each load to the current content source, which Source creates on first
 * use. Scene loads and unloads go straight through, while prefabs, panels and effects meet in
 * Instantiate, which attaches an ObjRef holding the ticket. The source and the kept handles sit in
 * one file-local state shared by every loader object, so replacing the component loses neither.
 */
#include "content/ResourceManager.h"

#include <utility>
#include <vector>

#include "content/AssetContentSource.h"
#include "content/ObjRef.h"
#include "content/ShaderVariantCollection.h"
#include "content/ShaderWarmup.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace th {

namespace {

// Sources are held shared: a task that started on one keeps it alive until it ends.
struct LoaderState {
    std::shared_ptr<ContentSource> source;
    std::vector<ContentHandle> kept;
};

LoaderState& State() {
    static LoaderState state;
    static bool resetHookAdded = false;
    // The flag keeps the hook to one registration, however often State is called.
    if (!resetHookAdded) {
        resetHookAdded = true;
        // A reset engine forgets what the last run kept loaded; the chosen source stays.
        Engine::AddResetHook([] { State().kept.clear(); });
    }
    return state;
}

std::shared_ptr<ContentSource> Source() {
    LoaderState& state = State();
    // Also runs after SetSource(nullptr), which is how null brings the default source back.
    if (!state.source) state.source = std::make_shared<AssetContentSource>();
    return state.source;
}

}  // namespace

ResourceManager* ResourceManager::Instance() {
    if (!_instance) {
        GameObject* go = GameObject::Create(std::string(kObjectName));
        _instance = go->AddComponent<ResourceManager>();
    }
    return _instance.get();
}

std::string ResourceManager::SceneKey(std::string_view sceneName) {
    return std::string(_sceneDir) + std::string(sceneName);
}

std::string ResourceManager::UIKey(std::string_view panelName) {
    // The name serves twice, as folder and as asset: "HotUpdateUI" gives
    // "UI/HotUpdateUI/HotUpdateUI".
    return std::string(_uiDir) + std::string(panelName) + "/" + std::string(panelName);
}

std::string ResourceManager::EffectKey(std::string_view effectName) {
    return std::string(_effectDir) + std::string(effectName) + "/" + std::string(effectName);
}

ContentSource& ResourceManager::source() {
    // The state still owns the source after the temporary pointer goes, but a later SetSource can
    // end the life of the object referred to.
    return *Source();
}

void ResourceManager::SetSource(std::shared_ptr<ContentSource> source) {
    State().source = std::move(source);
}

int ResourceManager::keptAssetCount() {
    return static_cast<int>(State().kept.size());
}

Task<LoadedScene> ResourceManager::LoadSceneAsync(std::string path, LoadSceneMode mode) {
    return Source()->LoadScene(SceneKey(path), mode, true, 100);
}

Task<void> ResourceManager::UnLoadSceneAsync(LoadedScene scene) {
    return Source()->UnloadScene(std::move(scene));
}

Task<Ptr<GameObject>> ResourceManager::LoadPrefab(std::string path) {
    return Instantiate(std::move(path));
}

Task<Ptr<GameObject>> ResourceManager::LoadUI(std::string path) {
    return Instantiate(UIKey(path));
}

Task<Ptr<GameObject>> ResourceManager::LoadEffect(std::string path) {
    return Instantiate(EffectKey(path));
}

void ResourceManager::UnloadAsset(const ContentHandle& handle) {
    handle.Release();
}

Task<void> ResourceManager::LoadSvc() {
    return WarmUpShaders();
}

Task<Ptr<GameObject>> ResourceManager::Instantiate(std::string key) {
    // Held in the coroutine's frame, so a SetSource during the wait can't destroy the source in
    // use.
    std::shared_ptr<ContentSource> source = Source();
    ContentInstance instance = co_await source->Instantiate(std::move(key), nullptr, false, true);
    // A null object gets no tracker and is returned as null, which callers such as OpenUpdatePanel
    // test for.
    if (instance.object) {
        ObjRef* tracker = instance.object->AddComponent<ObjRef>();
        tracker->Init(instance.handle);
    }
    co_return instance.object;
}

Task<ContentHandle> ResourceManager::LoadAssetAs(std::string path, AssetRequest request) {
    std::shared_ptr<ContentSource> source = Source();
    co_return co_await source->LoadAsset(std::move(path), std::move(request));
}

Task<void> ResourceManager::WarmUpShaders() {
    std::shared_ptr<ContentSource> source = Source();
    ContentHandle handle = co_await source->LoadAsset(std::string(kShaderVariantsKey),
                                                      AssetRequest::Of<ShaderVariantCollection>());
    // This copy of the handle outlives the coroutine; the reset hook in State drops it.
    State().kept.push_back(handle);
    // Without a collection in the handle, the general warm-up below still runs.
    if (auto collection = handle.Result<std::shared_ptr<ShaderVariantCollection>>()) collection->WarmUp();
    ShaderWarmup::WarmupAllShaders();
}

}  // namespace th
