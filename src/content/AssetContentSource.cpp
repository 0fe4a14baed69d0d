/*
 * Serves keys by starting an operation of the asset system, waiting for it through Completed, and
 * wrapping the outcome in a ContentHandle. For instances and assets the ticket's release gives the
 * system's handle back; for scenes the ticket stores the handle itself, which UnloadScene later
 * takes out again.
 */
#include "content/AssetContentSource.h"

#include <exception>
#include <memory>
#include <utility>
#include <vector>

#include "content/ContentError.h"
#include "content/ShaderVariantCollection.h"
#include "platform/assets/AssetLoadContext.h"
#include "platform/assets/AssetSystem.h"
#include "platform/assets/AssetTypes.h"
#include "platform/assets/SceneInstance.h"
#include "platform/serial/JsonUtility.h"

namespace th {

namespace {

constexpr const char* kShaderVariantType = "ShaderVariantCollection";

// Waits for a handle and fails with the system's reason when it failed.
Task<void> Completed(AsyncOperationHandleBase handle) {
    co_await handle.WhenDone();
    if (handle.Status() != AsyncOperationStatus::Succeeded) throw ContentError(handle.Error());
}

// Hands a handle back unless the system already let go of it (a scene that went, say).
std::function<void()> ReleaseOf(AsyncOperationHandleBase handle) {
    // The handle is captured by value, so the release works long after the coroutine that loaded
    // the content has ended.
    return [handle] {
        if (handle.IsValid()) AssetSystem::Release(handle);
    };
}

}  // namespace

AssetContentSource::AssetContentSource() {
    RegisterTypes();
}

void AssetContentSource::RegisterTypes() {
    // Each constructed source calls this, so a type that is already registered is left alone.
    if (AssetTypes::Find(kShaderVariantType)) return;
    AssetTypes::Register<ShaderVariantCollection>(
        kShaderVariantType, [](AssetLoadContext& ctx) -> std::shared_ptr<ShaderVariantCollection> {
            auto collection = JsonUtility::FromJson<ShaderVariantCollection>(ctx.text());
            if (!collection) {
                // The message names the file as well as the parse error; the null result goes with
                // the failure.
                ctx.Fail(ctx.file() + ": " + collection.error);
                return nullptr;
            }
            return std::make_shared<ShaderVariantCollection>(std::move(*collection));
        });
}

Task<void> AssetContentSource::Initialize() {
    co_await Completed(AssetSystem::InitializeAsync());
}

Task<ContentHandle> AssetContentSource::CheckForCatalogUpdates() {
    auto handle = AssetSystem::CheckForCatalogUpdates(false);
    co_await Completed(handle);
    // The list and the name are copied out before the handle is released, because the ticket
    // returned below outlives it.
    std::vector<std::string> catalogs = handle.Result();
    std::string name = handle.DebugName();
    AssetSystem::Release(handle);
    co_return ContentHandle(name, std::move(catalogs), nullptr);
}

Task<LoadedScene> AssetContentSource::LoadScene(std::string key, LoadSceneMode mode, bool activateOnLoad,
                                                int priority) {
    auto handle = AssetSystem::LoadSceneAsync(key, mode, activateOnLoad, priority);
    co_await Completed(handle);
    SceneInstance instance = handle.Result();
    // The scene's handle goes back with its unload (or by itself when the scene goes otherwise).
    co_return LoadedScene{instance.scene(), instance.operation, ContentHandle(key, handle, nullptr)};
}

Task<void> AssetContentSource::UnloadScene(LoadedScene scene) {
    // Result gives a default handle when the ticket was already released or holds something else,
    // such as the Scene that FileContentSource stores. The validity check then turns either case
    // into a ContentError.
    auto handle = scene.handle.Result<AsyncOperationHandle<SceneInstance>>();
    if (!handle.IsValid()) throw ContentError("unloading a scene the asset system does not hold");
    co_await Completed(AssetSystem::UnloadSceneAsync(handle));
    // Reached only when the unload succeeded. A failed one throws above and leaves the ticket
    // valid.
    scene.handle.Release();
}

Task<ContentInstance> AssetContentSource::Instantiate(std::string key, Transform* parent,
                                                      bool instantiateInWorldSpace, bool trackHandle) {
    auto handle = AssetSystem::InstantiateAsync(key, parent, instantiateInWorldSpace, trackHandle);
    co_await Completed(handle);
    Ptr<GameObject> object = handle.Result();
    co_return ContentInstance{object, ContentHandle(key, object, ReleaseOf(handle))};
}

Task<ContentHandle> AssetContentSource::LoadAsset(std::string key, AssetRequest request) {
    // The request hides the asset type: startLoad returns an untyped handle, and result converts
    // it back to a std::shared_ptr of the requested type.
    AsyncOperationHandle<> handle = request.startLoad(key);
    co_await Completed(handle);
    co_return ContentHandle(key, request.result(handle), ReleaseOf(handle));
}

}  // namespace th
