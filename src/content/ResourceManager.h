#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "content/AssetRequest.h"
#include "content/ContentHandle.h"
#include "content/ContentSource.h"
#include "content/LoadedScene.h"
#include "platform/async/Task.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ptr.h"
#include "platform/core/SceneManager.h"

namespace th {

class GameObject;

// The one place where the game turns asset keys into loaded scenes, tracked instances and loaded
// assets, and where the key formats live: "Scene/" + scene name, "UI/" + panel + "/" + panel,
// "Effect/" + effect + "/" + effect. Every operation is a task that completes on the main loop and
// fails when the content source gives nothing; the loader logs nothing of its own.
//
// The loader keeps no state, so its object may go with a single-mode scene load: the next Instance
// makes a new one.
class ResourceManager : public Behaviour {
public:
    static constexpr std::string_view _sceneDir = "Scene/";
    static constexpr std::string_view _effectDir = "Effect/";
    static constexpr std::string_view _uiDir = "UI/";
    // Name of the object the loader lives on.
    static constexpr std::string_view kObjectName = "ResourceManager";
    // Key of the shader variants warmed up at start-up.
    static constexpr std::string_view kShaderVariantsKey = "Shader/svc";

    // The live loader, made on an object of its own when there is none.
    static ResourceManager* Instance();

    static std::string SceneKey(std::string_view sceneName);
    static std::string UIKey(std::string_view panelName);
    static std::string EffectKey(std::string_view effectName);

    // Loads the scene "Scene/" + path, activated as soon as it is loaded.
    Task<LoadedScene> LoadSceneAsync(std::string path, LoadSceneMode mode);
    // Unloads a scene LoadSceneAsync loaded; completes when it is gone.
    Task<void> UnLoadSceneAsync(LoadedScene scene);
    // A new instance of the template of `path` at the root, with an ObjRef that hands it back.
    Task<Ptr<GameObject>> LoadPrefab(std::string path);
    Task<Ptr<GameObject>> LoadUI(std::string path);
    Task<Ptr<GameObject>> LoadEffect(std::string path);
    // The asset of `path` (no prefix added) as a T, read with Result<std::shared_ptr<T>>(); the caller
    // hands the handle back with UnloadAsset.
    template <class T>
    Task<ContentHandle> LoadAsset(std::string path) {
        return LoadAssetAs(std::move(path), AssetRequest::Of<T>());
    }
    void UnloadAsset(const ContentHandle& handle);
    // Loads the shader variants of "Shader/svc" and compiles them, then every loaded shader. The
    // collection stays loaded for the life of the process.
    Task<void> LoadSvc();

    // Where keys are served from: the keyed asset system unless another source is set (null restores
    // it).
    static ContentSource& source();
    static void SetSource(std::shared_ptr<ContentSource> source);
    // Assets kept for the life of the process (the shader variants).
    static int keptAssetCount();

protected:
    bool receivesUpdates() const override { return false; }

private:
    // The tasks run without the component: its object may be destroyed while they wait.
    static Task<Ptr<GameObject>> Instantiate(std::string key);
    static Task<void> WarmUpShaders();
    static Task<ContentHandle> LoadAssetAs(std::string path, AssetRequest request);

    static inline Ptr<ResourceManager> _instance;
};

}  // namespace th
