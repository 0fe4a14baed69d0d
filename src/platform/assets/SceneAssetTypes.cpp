/*
 * Registers scene and prefab files as asset types and builds objects from them. Loading and
 * building are separate steps: Read parses the text into a SceneFileAsset, and BuildScene or
 * Instantiate later works from the stored document. Failures leave by different routes: Read
 * reports to its load context, Instantiate throws, and BuildScene logs and returns false.
 */
#include "platform/assets/SceneAssetTypes.h"

#include <memory>
#include <string>
#include <vector>

#include "platform/assets/AssetException.h"
#include "platform/assets/AssetTypes.h"
#include "platform/assets/CatalogAssetResolver.h"
#include "platform/assets/SceneFileAsset.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/log/Debug.h"
#include "platform/scene/LifecycleHold.h"
#include "platform/scene/SceneAssets.h"
#include "platform/scene/SceneLoader.h"
#include "platform/serial/JsonUtility.h"

namespace th {

namespace {

std::shared_ptr<SceneFileAsset> Read(AssetLoadContext& ctx) {
    JsonResult<Json> parsed = JsonUtility::Parse(ctx.text());
    if (!parsed) {
        ctx.Fail(ctx.file() + ": " + parsed.error);
        return nullptr;
    }
    // Both forms are kept: the builders use the document, while CatalogAssetResolver hands out the
    // text.
    return std::make_shared<SceneFileAsset>(
        SceneFileAsset{ctx.key(), ctx.file(), std::string(ctx.text()), std::move(*parsed)});
}

std::string Describe(const std::vector<SceneError>& errors) {
    std::string text;
    for (const SceneError& e : errors)
        text += (text.empty() ? "" : "; ") + e.ToString();
    return text;
}

GameObject* Instantiate(SceneFileAsset& prefab, Transform* parent, bool worldSpace) {
    GameObject* root = nullptr;
    std::vector<SceneError> errors;
    {
        // The hold covers the build and any teardown, and ends with this block, before the root is
        // reparented and activated.
        LifecycleHold hold;
        SceneLoader loader;
        root = loader.BuildPrefabDocument(prefab.document, prefab.file, prefab.key,
                                          worldSpace ? nullptr : parent);
        // Copied out because the loader ends with the block and the exception text is made after
        // it.
        errors = loader.errors();
        if (loader.failed()) {
            loader.DestroyBuilt();
            root = nullptr;
        }
    }
    if (!root) throw AssetException(Describe(errors));
    // World placement: the template's pose is kept in the world, then the object joins its parent.
    if (worldSpace && parent) root->transform()->SetParent(parent, true);
    // Comes last, so the object is activated under its final parent.
    Engine::ActivateIfActive(root);
    return root;
}

bool BuildScene(SceneFileAsset& scene, Scene) {
    SceneLoader loader;
    if (loader.BuildScene(scene.document, scene.file)) return true;
    Debug::LogError("Scene '" + scene.key + "' could not be loaded:");
    for (const SceneError& error : loader.errors())
        Debug::LogError("  " + error.ToString());
    loader.DestroyBuilt();
    return false;
}

}  // namespace

// Each type is registered only when absent, so a repeated call changes nothing.
void SceneAssetTypes::Register() {
    if (!AssetTypes::Find("Scene")) {
        AssetTypes::Register<SceneFileAsset>("Scene", Read);
        AssetTypes::SetSceneBuilder<SceneFileAsset>("Scene", BuildScene);
    }
    if (!AssetTypes::Find("Prefab")) {
        AssetTypes::Register<SceneFileAsset>("Prefab", Read);
        AssetTypes::SetInstantiate<SceneFileAsset>("Prefab", Instantiate);
    }
}

// A catalog resolver already in place is kept; a null or different one is replaced.
void SceneAssetTypes::InstallResolver() {
    if (!std::dynamic_pointer_cast<CatalogAssetResolver>(SceneAssets::sharedResolver()))
        SceneAssets::SetResolver(std::make_shared<CatalogAssetResolver>());
}

}  // namespace th
