#pragma once

#include <vector>

#include "map/ECloudStatu.h"
#include "platform/async/Task.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ptr.h"
#include "platform/math/Vector3.h"

namespace th {

class GameObject;

// The clouds over one map zone: the children of B_Clouds drift from B_Start towards B_End while the
// zone is locked, burst outward and vanish when it opens, and are simply gone once it is open.
class CloudEffect : public Behaviour {
public:
    Ptr<GameObject> B_Clouds;
    Ptr<GameObject> B_Start;
    Ptr<GameObject> B_End;
    float Speed = 0.2f;       // drift, world units per second
    float SpeedSplit = 6.0f;  // burst, world units per second
    ECloudStatu Statu = ECloudStatu::Init;

    CloudEffect() = default;
    CloudEffect(const CloudEffect&) = default;

    // Switches state; entering EClear completes once every cloud has left (EClearEnd), every other
    // state at once.
    Task<void> EnterStatu(ECloudStatu statu);
    const std::vector<Ptr<GameObject>>& clouds() const { return _lstCloud; }

protected:
    void Start() override;
    void Update() override;

private:
    void CollectClouds();
    void BuildBurstDirections();
    void Drift(float dt);
    void Burst(float dt);
    void RemoveAll();

    bool _collected = false;
    std::vector<Ptr<GameObject>> _lstCloud;
    std::vector<Vector3> _lstDir;
    Vector3 _vDis;
};

}  // namespace th
