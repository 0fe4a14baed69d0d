#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>

#include "platform/core/Scene.h"

namespace th {

class AssetLoadContext;
class GameObject;
class Transform;

// How the asset system handles one catalog type: the C++ type its assets load as, how to build
// one from its bytes, and optionally how to make an object from it (instantiable templates) or
// fill a scene from it (scenes).
struct AssetTypeInfo {
    std::string name;
    std::type_index cppType = std::type_index(typeid(void));
    // Null (after ctx.Fail) when the bytes do not make an asset.
    std::function<std::shared_ptr<void>(AssetLoadContext& ctx)> load;
    // Null when it could not make one; `parent` may be null.
    std::function<GameObject*(const std::shared_ptr<void>& asset, Transform* parent, bool worldSpace)>
        instantiate;
    // Creates the scene's objects while the scene manager builds it; false (logged) on failure.
    std::function<bool(const std::shared_ptr<void>& asset, Scene scene)> buildScene;
};

}  // namespace th
