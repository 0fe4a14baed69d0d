#pragma once

#include <memory>

#include "content/ContentHandle.h"
#include "platform/core/AsyncOperation.h"
#include "platform/core/Scene.h"

namespace th {

// A content scene loaded by key: the scene, the load operation that made it, and the ticket its
// unload hands back. Empty until a load succeeded.
struct LoadedScene {
    Scene scene;
    std::shared_ptr<AsyncOperation> operation;
    ContentHandle handle;

    // True while it names a scene that is still loaded.
    bool isLoaded() const { return scene.IsValid() && scene.isLoaded(); }
};

}  // namespace th
