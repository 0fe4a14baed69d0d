#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Ptr.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/render/Camera.h"

namespace th {

class Canvas;
class Graphic;

// One graphic under a pointer.
struct RaycastResult {
    Ptr<GameObject> gameObject;
    Ptr<Graphic> graphic;
    Ptr<Canvas> canvas;       // the root canvas
    Ptr<Camera> eventCamera;  // null for overlay canvases
    Vector3 worldPosition;
    Vector2 screenPosition;
    float distance = 0.0f;  // along the pointer ray; 0 on overlay canvases
    int depth = 0;          // drawing order within the root canvas
    int sortingOrder = 0;

    bool isValid() const { return gameObject != nullptr; }
};

}  // namespace th
