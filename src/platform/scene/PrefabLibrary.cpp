/*
 * Builds prefab instances and keeps parsed prefab files in a process-wide cache guarded by a
 * mutex. Instantiate lets SceneLoader build the objects while the lifecycle is held, then
 * activates the finished root. Load gets the text from the SceneAssets resolver, parses it and
 * shares one read-only document per key.
 */
#include "platform/scene/PrefabLibrary.h"

#include <map>
#include <mutex>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/log/Debug.h"
#include "platform/scene/LifecycleHold.h"
#include "platform/scene/SceneAssets.h"
#include "platform/scene/SceneLoader.h"
#include "platform/serial/JsonUtility.h"

namespace th {

namespace {

struct LibraryState {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<const PrefabDocument>, std::less<>> documents;
};

LibraryState& Prefabs() {
    static LibraryState state;
    return state;
}

}  // namespace

GameObject* PrefabLibrary::Instantiate(std::string_view key, Transform* parent) {
    std::vector<SceneError> errors;
    GameObject* root = Instantiate(key, parent, errors);
    if (!root) {
        Debug::LogError("Prefab '" + std::string(key) + "' could not be instantiated:");
        for (const SceneError& error : errors)
            Debug::LogError("  " + error.ToString());
    }
    return root;
}

GameObject* PrefabLibrary::Instantiate(std::string_view key, Transform* parent,
                                       std::vector<SceneError>& errors) {
    GameObject* root = nullptr;
    {
        LifecycleHold hold;
        SceneLoader loader;
        root = loader.BuildPrefab(key, parent);
        errors = loader.errors();
        if (loader.failed()) {
            // Runs while the hold is still in place, so the parts of a failed prefab are removed
            // before they can wake.
            loader.DestroyBuilt();
            root = nullptr;
        }
    }
    // Must come after the block above, whose end destroys the hold and lets the lifecycle run
    // again.
    if (root) Engine::ActivateIfActive(root);
    return root;
}

// The lock is released while reading and parsing, so a slow file does not block other keys.
// Failures are not cached.
std::shared_ptr<const PrefabDocument> PrefabLibrary::Load(std::string_view key, SceneError& error) {
    {
        std::lock_guard lock(Prefabs().mutex);
        if (auto it = Prefabs().documents.find(key); it != Prefabs().documents.end()) return it->second;
    }
    std::string message;
    auto text = SceneAssets::resolver().LoadText(AssetType::Prefab, key, message);
    if (!text) {
        error.kind = SceneErrorKind::MissingAsset;
        error.message = message;
        return nullptr;
    }
    auto parsed = JsonUtility::Parse(text->text);
    if (!parsed) {
        error.kind = SceneErrorKind::Parse;
        error.file = text->file;
        error.message = parsed.error;
        return nullptr;
    }
    auto document =
        std::make_shared<PrefabDocument>(PrefabDocument{std::move(*parsed), std::move(text->file)});
    std::lock_guard lock(Prefabs().mutex);
    // If another thread stored the key meanwhile, emplace keeps that entry and both callers share
    // it.
    return Prefabs().documents.emplace(std::string(key), std::move(document)).first->second;
}

void PrefabLibrary::ClearCache() {
    std::lock_guard lock(Prefabs().mutex);
    // Documents still held by callers live on through their shared pointers.
    Prefabs().documents.clear();
}

}  // namespace th
