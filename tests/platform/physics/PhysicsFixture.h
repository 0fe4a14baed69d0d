#pragma once

#include <iomanip>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "support/EngineFixture.h"

namespace th::test {

// A world of box colliders built in a line or two per case.
class PhysicsFixture : public EngineFixture {
protected:
    static BoxCollider* Box(Vector3 position, Vector3 size = Vector3::one(),
                            Quaternion rotation = Quaternion::identity(), int layer = 0,
                            Transform* parent = nullptr, std::string name = "Box") {
        GameObject* go = GameObject::Create(std::move(name), parent);
        go->SetLayer(layer);
        go->transform()->SetPositionAndRotation(position, rotation);
        auto* box = go->AddComponent<BoxCollider>();
        box->size = size;
        Physics::SyncTransforms();  // the size was set after the collider joined the world
        return box;
    }
};

// Exact vector equality, component by component (-0 and +0 are equal).
inline ::testing::AssertionResult Exactly(Vector3 actual, Vector3 expected) {
    if (actual.x == expected.x && actual.y == expected.y && actual.z == expected.z)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << std::setprecision(9) << "(" << actual.x << ", " << actual.y << ", " << actual.z
           << ") is not exactly (" << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

}  // namespace th::test
