#pragma once

#include <string>

#include "content/AssetRequest.h"
#include "content/ContentHandle.h"
#include "content/ContentInstance.h"
#include "content/LoadedScene.h"
#include "platform/async/Task.h"
#include "platform/core/SceneManager.h"

namespace th {

class Transform;

// Where the game's asset keys are served from ("Scene/Home", "UI/PauseUI/PauseUI", "Shader/svc").
// Every operation completes on the main loop, never in the frame it was asked for, and fails its
// task with ContentError when the key gives nothing.
class ContentSource {
public:
    virtual ~ContentSource() = default;

    // Readies the source (its catalog); other operations asked for meanwhile wait for it.
    virtual Task<void> Initialize() = 0;
    // Looks for newer remote catalogs; the handle's Result<std::vector<std::string>>() lists the
    // catalogs that have one, its key names the check.
    virtual Task<ContentHandle> CheckForCatalogUpdates() = 0;

    virtual Task<LoadedScene> LoadScene(std::string key, LoadSceneMode mode, bool activateOnLoad,
                                        int priority) = 0;
    // Unloads a scene this source loaded and hands its ticket back.
    virtual Task<void> UnloadScene(LoadedScene scene) = 0;
    // A new object from the template of `key`; releasing its handle destroys it.
    virtual Task<ContentInstance> Instantiate(std::string key, Transform* parent,
                                              bool instantiateInWorldSpace, bool trackHandle) = 0;
    // The asset of `key` as the request's type (read back with Result<std::shared_ptr<T>>()); it
    // stays loaded until the handle is released.
    virtual Task<ContentHandle> LoadAsset(std::string key, AssetRequest request) = 0;
};

}  // namespace th
