#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/assets/AssetLoadContext.h"
#include "platform/assets/AssetTypeInfo.h"

namespace th {

// The loaders of the asset system, by catalog type name. The standard types are Scene and Prefab
// (scene and prefab files, see SceneAssetTypes), TextAsset (any text or data file) and Model
// (primitive-part model files, instantiable). Registrations outlive engine resets.
class AssetTypes {
public:
    // Adds or replaces a type.
    static void Register(AssetTypeInfo info);
    template <class T>
    static void Register(std::string name, std::function<std::shared_ptr<T>(AssetLoadContext&)> load) {
        AssetTypeInfo info;
        info.name = std::move(name);
        info.cppType = std::type_index(typeid(T));
        info.load = [load = std::move(load)](AssetLoadContext& ctx) -> std::shared_ptr<void> {
            return load(ctx);
        };
        Register(std::move(info));
    }
    // Makes a registered type instantiable; false when the type is not registered as a T.
    template <class T>
    static bool SetInstantiate(std::string_view name,
                               std::function<GameObject*(T& asset, Transform* parent, bool worldSpace)> fn) {
        return Modify(name, std::type_index(typeid(T)), [&](AssetTypeInfo& info) {
            info.instantiate = [fn = std::move(fn)](const std::shared_ptr<void>& asset, Transform* parent,
                                                    bool world) {
                return fn(*static_cast<T*>(asset.get()), parent, world);
            };
        });
    }
    // Makes a registered type loadable as a scene; false when the type is not registered as a T.
    template <class T>
    static bool SetSceneBuilder(std::string_view name, std::function<bool(T& asset, Scene scene)> fn) {
        return Modify(name, std::type_index(typeid(T)), [&](AssetTypeInfo& info) {
            info.buildScene = [fn = std::move(fn)](const std::shared_ptr<void>& asset, Scene scene) {
                return fn(*static_cast<T*>(asset.get()), scene);
            };
        });
    }

    // A copy of the type's entry, or nothing.
    static std::shared_ptr<const AssetTypeInfo> Find(std::string_view name);
    static void Unregister(std::string_view name);
    static std::vector<std::string> names();

    // Scene, Prefab, TextAsset and Model (each unless already registered); called by the asset
    // system on first use, safe to call again.
    static void RegisterStandardTypes();

private:
    static bool Modify(std::string_view name, std::type_index type,
                       const std::function<void(AssetTypeInfo&)>& change);
};

}  // namespace th
