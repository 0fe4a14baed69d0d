#include "content/ObjRef.h"

#include <utility>

#include "platform/core/GameObject.h"

namespace th {

void ObjRef::Init(ContentHandle handle) {
    ObjAsset = std::move(handle);
    isReleased = false;
}

void ObjRef::Release() {
    if (!ObjAsset.IsValid() || isReleased) return;
    isReleased = true;
    ObjAsset.Release();
}

void ObjRef::OnApplicationQuit() {
    isQuitting = true;
}

void ObjRef::OnDisable() {
    // Merely hidden: the object and its scene stay, so does the instance.
    GameObject* go = gameObject();
    if (go && !isQuitting && go->scene().isLoaded()) return;
    if (!isReleased) Release();
}

void ObjRef::OnDestroy() {
    Release();
}

}  // namespace th
