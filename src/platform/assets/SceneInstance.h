#pragma once

#include <memory>

#include "platform/core/AsyncOperation.h"
#include "platform/core/Scene.h"

namespace th {

// A scene loaded through the asset system: the scene manager's load operation and the scene it
// produced (invalid until activated).
struct SceneInstance {
    std::shared_ptr<AsyncOperation> operation;

    Scene scene() const { return operation ? operation->scene() : Scene(); }
    // For a scene loaded with activation held back: lets it activate; the operation ends once the
    // scene is built.
    std::shared_ptr<AsyncOperation> ActivateAsync() const {
        if (operation) operation->SetAllowSceneActivation(true);
        return operation;
    }

    friend bool operator==(const SceneInstance& a, const SceneInstance& b) {
        return a.operation == b.operation;
    }
};

}  // namespace th
