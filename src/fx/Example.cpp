/*
 * Start makes the first pick, and Update adds up frame time and picks again once per interval.
 * Pick refills all three vectors in one go, so they belong together.
 */
#include "fx/Example.h"

#include <cmath>
#include <random>

#include "platform/math/Mathf.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"

namespace th {

TH_COMPONENT(Example, interval);

namespace {

std::mt19937& Random() {
    static std::mt19937 random(std::random_device{}());
    return random;
}

float Between(float low, float high) {
    return std::uniform_real_distribution<float>(low, high)(Random());
}

}  // namespace

Vector3 Example::ProjectOnPlane(Vector3 v, Vector3 planeNormal) {
    // Dividing by the squared length lets the normal have any length: (1, 1, 0) on normal (2, 0,
    // 0) loses 2 / 4 of it and gives (0, 1, 0).
    float lengthSquared = Vector3::Dot(planeNormal, planeNormal);
    if (lengthSquared <= 1e-12f) return v;
    return v - planeNormal * (Vector3::Dot(v, planeNormal) / lengthSquared);
}

void Example::Pick() {
    vector = Vector3(Between(-1.0f, 1.0f), Between(-1.0f, 1.0f), 0.0f);
    float angle = Between(-45.0f, 45.0f) * Mathf::Deg2Rad;
    normal = Vector3(std::cos(angle), std::sin(angle), 0.0f);
    projection = ProjectOnPlane(vector, normal);
}

void Example::Start() {
    Pick();
}

void Example::Update() {
    sinceLastPick_ += Time::deltaTime();
    if (sinceLastPick_ + 1e-6f < interval) return;
    // Subtracting keeps the excess.
    sinceLastPick_ -= interval;
    Pick();
}

}  // namespace th
