/*
 * Steps a group of clouds through four states, one Update at a time. EnterStatu sets the state
 * from outside, and for EClear it first records a direction per cloud and then waits. Burst moves
 * the clouds and drops those that have left; once the list is empty it sets EClearEnd itself, and
 * that releases the waiting EnterStatu. Drift and Burst share the cloud list, which is collected
 * only once.
 */
#include "map/CloudEffect.h"

#include "platform/async/Tasks.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"

namespace th {

TH_COMPONENT(CloudEffect, B_Clouds, B_Start, B_End, Speed, SpeedSplit, Statu);

namespace {

// Unit length, or zero for a vector too short to have a direction.
Vector3 UnitOrZero(Vector3 v) {
    float m = v.magnitude();
    return m < 0.00001f ? Vector3::zero() : v / m;
}

}  // namespace

void CloudEffect::Start() {
    CollectClouds();
}

// The map may switch the clouds before their first frame; whichever comes first takes the list.
void CloudEffect::CollectClouds() {
    if (_collected) return;
    _collected = true;
    _lstCloud.clear();
    if (B_Clouds)
        for (Transform* child : B_Clouds->transform()->children())
            _lstCloud.emplace_back(child->gameObject());
    // The full offset from start to end serves Drift twice, as its direction and as the distance a
    // cloud is set back when it wraps.
    if (B_Start && B_End) _vDis = B_End->transform()->position() - B_Start->transform()->position();
}

Task<void> CloudEffect::EnterStatu(ECloudStatu statu) {
    CollectClouds();
    Statu = statu;
    if (statu != ECloudStatu::EClear) co_return;
    BuildBurstDirections();
    Ptr<CloudEffect> self(this);
    // A destroyed effect also ends the wait, so the awaiting caller is not left hanging.
    auto cleared = [self] { return !self || self->Statu == ECloudStatu::EClearEnd; };
    co_await Tasks::WaitUntil(cleared);
}

// Pushes one entry per cloud, zero for a missing one, so that both lists have matching indices
// when the burst begins.
void CloudEffect::BuildBurstDirections() {
    _lstDir.clear();
    const Vector3 centre = transform()->position();
    for (const Ptr<GameObject>& cloud : _lstCloud) {
        Vector3 d = cloud ? cloud->transform()->position() - centre : Vector3::zero();
        _lstDir.push_back(UnitOrZero(d));
    }
}

void CloudEffect::Update() {
    const float dt = Time::deltaTime();
    switch (Statu) {
        case ECloudStatu::Init:
            break;
        case ECloudStatu::EFloat:
            Drift(dt);
            break;
        case ECloudStatu::EClear:
            Burst(dt);
            break;
        case ECloudStatu::EClearEnd:
            // Runs on every frame in this state; after the first the list is empty and nothing
            // happens.
            RemoveAll();
            break;
    }
}

void CloudEffect::Drift(float dt) {
    if (!B_End) return;
    const Vector3 step = UnitOrZero(_vDis) * (dt * Speed);
    const float endX = B_End->transform()->position().x;
    for (size_t i = _lstCloud.size(); i-- > 0;) {
        if (!_lstCloud[i]) continue;
        Transform* t = _lstCloud[i]->transform();
        t->SetPosition(t->position() + step);
        // Only x is compared, so the end has to lie to the right of the start. With the start at x
        // 0 and the end at 10, a cloud reaching 10.2 goes back to 0.2 and keeps its overshoot.
        if (t->position().x > endX) t->SetPosition(t->position() - _vDis);
    }
}

void CloudEffect::Burst(float dt) {
    // Reached on the update after the last cloud was removed, so the state changes one frame later
    // than the removal.
    if (_lstCloud.empty()) {
        Statu = ECloudStatu::EClearEnd;
        return;
    }
    // Runs backwards because erasing entry i shifts only the entries already visited.
    for (size_t i = _lstCloud.size(); i-- > 0;) {
        GameObject* cloud = _lstCloud[i].get();
        if (!cloud) {
            _lstCloud.erase(_lstCloud.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        Transform* t = cloud->transform();
        const Vector3 p = t->localPosition();
        // The limits are in the parent's local units, whereas the movement below is in world
        // units.
        if (p.x < -1000.0f || p.x > 1000.0f || p.y < -1500.0f || p.y > 1500.0f) {
            Object::Destroy(cloud);
            // Directions stay: the clouds after it take the direction of their new position.
            _lstCloud.erase(_lstCloud.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        const Vector3 dir = i < _lstDir.size() ? UnitOrZero(_lstDir[i]) : Vector3::zero();
        t->SetPosition(t->position() + dir * (dt * SpeedSplit));
    }
}

void CloudEffect::RemoveAll() {
    for (const Ptr<GameObject>& cloud : _lstCloud)
        if (cloud) Object::Destroy(cloud.get());
    _lstCloud.clear();
}

}  // namespace th
