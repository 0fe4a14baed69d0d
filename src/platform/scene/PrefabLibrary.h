#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/PrefabDocument.h"
#include "platform/scene/SceneError.h"

namespace th {

class GameObject;
class Transform;

// Prefabs by key at run time ("prefabs/table", "UI/PauseUI/PauseUI"; see FileAssetResolver for the
// files). Instantiate builds the same objects a scene file placing the prefab would: the whole tree
// is built with the lifecycle held back, then wakes (Awake, OnEnable) when complete and active. A
// prefab with any error builds nothing: the errors are logged and null is returned.
class PrefabLibrary {
public:
    // Under `parent` with the prefab's local pose (at the root of the active scene, or of the scene
    // being built, without one).
    static GameObject* Instantiate(std::string_view key, Transform* parent = nullptr);
    // The same, handing back the errors instead of logging them.
    static GameObject* Instantiate(std::string_view key, Transform* parent, std::vector<SceneError>& errors);

    // The parsed file of a key, read once and kept; null with `error` (a missing prefab, or text that
    // is not JSON) otherwise.
    static std::shared_ptr<const PrefabDocument> Load(std::string_view key, SceneError& error);
    static void ClearCache();
};

}  // namespace th
