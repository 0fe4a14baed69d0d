#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/assets/AssetSettings.h"
#include "platform/assets/AsyncOperationHandle.h"
#include "platform/assets/Catalog.h"
#include "platform/assets/MergeMode.h"
#include "platform/assets/SceneInstance.h"
#include "platform/core/Ptr.h"
#include "platform/core/SceneManager.h"

namespace th {

class GameObject;
class Transform;

// The keyed asset system: scenes, object templates and other assets addressed by text keys
// ("Scene/Home", "UI/PauseUI/PauseUI", "Effect/Arrowhead/Arrowhead", "Shader/svc") through a
// catalog that ships with the app and can be replaced by a newer one from the content server.
//
// Main thread only. Every operation returns a handle at once and runs on the main loop: it never
// completes in the frame it was asked for (scene loads and unloads start in that frame, so a switch
// costs only the scene manager's own frames), network work runs on worker threads, and results arrive
// on the main thread. Failures are results (Status() Failed, Error() says why), never exceptions; AsTask()
// turns a handle into a task that fails with AssetException. Operations asked for before
// initialisation wait for it (and start it with the default settings when nobody did).
//
// Reference counting: every load or instantiation holds its asset (and the asset's dependencies
// and bundle) until its handle is released; an asset loaded by several handles is loaded once and
// unloaded when the last lets go. Release a handle once: a second release is refused with a
// warning. Instances made with handle tracking are released by ReleaseInstance; a tracked instance
// whose object went with its scene is released when that scene unloads. Scenes loaded here release
// their asset when unloaded, however that happens.
class AssetSystem {
public:
    // --- start-up and catalogs ---
    static AsyncOperationHandle<> InitializeAsync();
    static AsyncOperationHandle<> InitializeAsync(AssetSettings settings);
    static bool isInitialized();
    // The settings and catalog in use (null catalog before initialisation).
    static const AssetSettings& settings();
    static std::shared_ptr<const Catalog> catalog();
    // The ids of catalogs whose remote copy differs from the one in use (empty when up to date or
    // when there is no remote catalog).
    static AsyncOperationHandle<std::vector<std::string>> CheckForCatalogUpdates(
        bool autoReleaseHandle = true);
    // Downloads, verifies and switches to the remote catalog; empty `catalogs` means every catalog
    // with an update. Gives the ids updated. The new catalog is kept for the next start.
    static AsyncOperationHandle<std::vector<std::string>> UpdateCatalogs(
        std::vector<std::string> catalogs = {}, bool autoReleaseHandle = true);

    // --- scenes ---
    // Loads the scene of a key through the scene manager (named after the key's last part: "Home").
    // With activateOnLoad false the operation completes at 0.9 with activation held; call
    // Result().ActivateAsync(). Priority is accepted for the game's calls; loads run in order.
    static AsyncOperationHandle<SceneInstance> LoadSceneAsync(const std::string& key,
                                                              LoadSceneMode mode = LoadSceneMode::Single,
                                                              bool activateOnLoad = true, int priority = 100);
    // Unloads a scene loaded by LoadSceneAsync; its load handle is released with it.
    static AsyncOperationHandle<SceneInstance> UnloadSceneAsync(
        const AsyncOperationHandle<SceneInstance>& handle);
    static AsyncOperationHandle<SceneInstance> UnloadSceneAsync(const SceneInstance& scene);

    // --- objects and assets ---
    // A new object from the template of a key, under `parent` (null: a root of the active scene).
    static AsyncOperationHandle<Ptr<GameObject>> InstantiateAsync(const std::string& key,
                                                                  Transform* parent = nullptr,
                                                                  bool instantiateInWorldSpace = false,
                                                                  bool trackHandle = true);
    // Destroys a tracked instance and releases its handle; false for anything else.
    static bool ReleaseInstance(GameObject* instance);
    // The asset of a key as a T (the type its catalog type is registered with), not instantiated.
    template <class T>
    static AsyncOperationHandle<std::shared_ptr<T>> LoadAssetAsync(const std::string& key) {
        return AsyncOperationHandle<std::shared_ptr<T>>(
            StartLoadAsset(key, std::type_index(typeid(T)), std::type_index(typeid(std::shared_ptr<T>)),
                           [](const std::shared_ptr<void>& object) {
                               return std::any(std::static_pointer_cast<T>(object));
                           }));
    }
    // Releases one reference of any handle (an instantiation's handle destroys its instance too).
    // False, with a warning, for an empty or already released handle.
    static bool Release(const AsyncOperationHandleBase& handle);
    // Adds a reference to a handle: it then needs one more Release.
    static void Acquire(const AsyncOperationHandleBase& handle);

    // --- downloads ---
    // Bytes still to download (remote bundles not in the cache) for the assets of keys or labels
    // and their dependencies.
    static AsyncOperationHandle<std::int64_t> GetDownloadSizeAsync(std::vector<std::string> keysOrLabels);
    static AsyncOperationHandle<std::int64_t> GetDownloadSizeAsync(const std::string& keyOrLabel);
    // Downloads those bundles into the cache; progress goes from 0 to 1 over the bytes.
    static AsyncOperationHandle<> DownloadDependenciesAsync(std::vector<std::string> keysOrLabels,
                                                            MergeMode mode = MergeMode::Union,
                                                            bool autoReleaseHandle = false);
    static AsyncOperationHandle<> DownloadDependenciesAsync(const std::string& keyOrLabel,
                                                            bool autoReleaseHandle = false);
    // Deletes the cached bundles of keys or labels.
    static AsyncOperationHandle<bool> ClearDependencyCacheAsync(std::vector<std::string> keysOrLabels,
                                                                bool autoReleaseHandle = true);
    // Deletes every cached bundle.
    static AsyncOperationHandle<bool> ClearCacheAsync(bool autoReleaseHandle = true);

    // The asset of a key while something holds it loaded, as a T, without adding a reference; null
    // when it is not loaded or not a T. For resolvers that run while a loaded asset is being used
    // (a scene being built finds its templates here).
    template <class T>
    static std::shared_ptr<T> FindLoaded(const std::string& key) {
        return std::static_pointer_cast<T>(FindLoaded(key, std::type_index(typeid(T))));
    }
    static std::shared_ptr<void> FindLoaded(const std::string& key, std::type_index type);

    // --- what is loaded (tests, tools) ---
    // References held on a loaded asset (0 when it is not loaded).
    static int referenceCount(const std::string& key);
    static int loadedAssetCount();
    static int loadedBundleCount();
    static int trackedInstanceCount();
    // File names in the download cache.
    static std::vector<std::string> cachedBundleFiles();

private:
    using Converter = std::any (*)(const std::shared_ptr<void>&);
    static std::shared_ptr<AssetOperation> StartLoadAsset(const std::string& key, std::type_index type,
                                                          std::type_index resultType, Converter convert);
};

}  // namespace th
