#pragma once

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ptr.h"
#include "platform/core/Transform.h"
#include "platform/math/Vector3.h"
#include "platform/render/Camera.h"

namespace th {

// The tutorial's drag arrow: a chain of arrowheads and a pointing finger that travel along an arc from
// this object to EndTransform, over and over. The arrowheads stay evenly spaced along the arc; the
// finger turns to the camera that watches the room.
class Arrowhead : public Behaviour {
public:
    Ptr<Transform> Fingure;
    Ptr<Transform> EndTransform;
    // Template of one arrowhead.
    Ptr<GameObject> ArrowPrefab;
    int arrowCount = 10;
    // Height of the arc's middle above the straight line, world units.
    float arcHeight = 2.0f;
    // Progress per second along the arc (0 to 1 is the whole arc).
    float arrowSpeed = 0.5f;
    float fingerSpeed = 1.0f;
    // Set by the level controller when it places the arrow.
    Ptr<Camera> mainCamera;
    Ptr<GameObject> ArrowRoot;
    std::vector<Ptr<GameObject>> arrows;
    std::vector<float> arrowProgress;
    float fingerProgress = 0.0f;
    bool init = true;  // kept for the designers

    // The quadratic Bezier point (1 - t)^2 start + 2 (1 - t) t control + t^2 end.
    static Vector3 CalculateBezierPoint(float t, Vector3 start, Vector3 control, Vector3 end);

protected:
    void Awake() override;
    void Update() override;

private:
    // Where progress t lies on the current arc, and which way the arc runs there.
    Vector3 Point(float t) const;
    Vector3 Direction(float t) const;
    static float Advance(float progress, float step);
    void PlaceFinger();

    Vector3 start_;
    Vector3 control_;
    Vector3 end_;
};

}  // namespace th
