#pragma once

#include "platform/core/Behaviour.h"
#include "platform/math/Vector3.h"

namespace th {

// A demonstration of projecting a vector onto a plane through the origin, for designers: every two
// seconds it picks a vector in the XY square [-1, 1]² and a plane turned up to 45° either way, and
// keeps the vector's projection onto the plane. It has no part in play.
class Example : public Behaviour {
public:
    float interval = 2.0f;
    Vector3 vector;      // the vector picked
    Vector3 normal;      // the plane's normal, (cos a, sin a, 0)
    Vector3 projection;  // the vector's projection onto the plane

    Example() = default;
    Example(const Example&) = default;

    // Picks the next vector and plane and projects (Update does every `interval` seconds).
    void Pick();
    static Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal);

protected:
    void Start() override;
    void Update() override;

private:
    float sinceLastPick_ = 0.0f;
};

}  // namespace th
