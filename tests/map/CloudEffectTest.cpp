/*
 * Checks how a zone's clouds drift, burst and vanish, on a small effect built in code instead of
 * the shipped map. Build must run first, since it creates the effect and fills puffs; a test then
 * enters a state with EnterStatu and steps frames to see the clouds move. The task EnterStatu
 * returns tells when a burst is over, while Statu shows the state reached so far.
 */
#include <vector>

#include "map/CloudEffect.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "support/EngineFixture.h"

namespace th::test {
namespace {

// One zone's clouds built in code: the effect at the origin, the drift from x 0 to x 10.
class CloudEffectTest : public EngineFixture {
protected:
    // The effect and the container both sit at the origin, so a puff's local position equals its
    // world position and the tests may read either one.
    void Build(const std::vector<Vector3>& clouds) {
        GameObject* go = GameObject::Create("Cloud");
        effect = go->AddComponent<CloudEffect>();
        auto child = [go](const char* name, Vector3 at) {
            GameObject* c = GameObject::Create(name);
            c->transform()->SetParent(go->transform(), false);
            c->transform()->SetLocalPosition(at);
            return c;
        };
        effect->B_Start = child("B_Start", {0, 0, 0});
        effect->B_End = child("B_End", {10, 0, 0});
        GameObject* container = child("B_Clouds", {0, 0, 0});
        effect->B_Clouds = container;
        for (Vector3 at : clouds) {
            GameObject* c = GameObject::Create("Puff");
            c->transform()->SetParent(container->transform(), false);
            c->transform()->SetLocalPosition(at);
            puffs.push_back(c);
        }
    }
    CloudEffect* effect = nullptr;
    // These handles read as false once their object is destroyed, which is how the tests see that
    // a cloud is gone.
    std::vector<Ptr<GameObject>> puffs;
};

TEST_F(CloudEffectTest, AnEmptyContainerClearsOnItsFirstBurstFrame) {
    Build({});
    Frames(1);
    Task<void> burst = effect->EnterStatu(ECloudStatu::EClear);
    EXPECT_FALSE(burst.IsCompleted());
    // The state changes on this frame, but the task completes only on the next one: whoever awaits
    // the burst resumes a frame after EClearEnd is set.
    Frames(1);
    EXPECT_EQ(effect->Statu, ECloudStatu::EClearEnd);
    Frames(1);
    EXPECT_TRUE(burst.IsCompleted());
}

TEST_F(CloudEffectTest, DriftingCloudsPassingTheEndJumpBackByTheWholeDrift) {
    Build({{9.5f, 2, 0}, {3, -1, 0}});
    effect->Speed = 60.0f;  // one unit a frame
    Frames(1);
    Task<void> drift = effect->EnterStatu(ECloudStatu::EFloat);
    EXPECT_TRUE(drift.IsCompleted()) << "only a burst is waited for";
    Frames(1);
    EXPECT_NEAR(puffs[0]->transform()->position().x, 0.5f, 1e-4f) << "10.5 is past the end: back by 10";
    EXPECT_NEAR(puffs[0]->transform()->position().y, 2.0f, 1e-4f);
    EXPECT_NEAR(puffs[1]->transform()->position().x, 4.0f, 1e-4f);
    // Six more units take puff 0 from 0.5 to 6.5, so it jumped back just once.
    Frames(6);
    EXPECT_NEAR(puffs[0]->transform()->position().x, 6.5f, 1e-4f);
    EXPECT_EQ(effect->clouds().size(), 2u) << "drifting clouds stay";
}

TEST_F(CloudEffectTest, ABurstSendsEveryCloudOutwardAndEndsOnceTheLastIsGone) {
    // A burst before the clouds' first frame takes the clouds all the same.
    Build({{100, 0, 0}, {-300, 0, 0}, {0, 200, 0}});
    // Directions are taken from the origin: 100 goes to 200, -300 to -400, and the cloud at y 200
    // rises to 300 with x still 0.
    effect->SpeedSplit = 6000.0f;  // 100 units a frame
    Task<void> burst = effect->EnterStatu(ECloudStatu::EClear);
    Frames(1);
    EXPECT_NEAR(puffs[0]->transform()->localPosition().x, 200.0f, 1e-2f);
    EXPECT_NEAR(puffs[1]->transform()->localPosition().x, -400.0f, 1e-2f);
    EXPECT_NEAR(puffs[2]->transform()->localPosition().y, 300.0f, 1e-2f);
    EXPECT_NEAR(puffs[2]->transform()->localPosition().x, 0.0f, 1e-2f);
    Frames(9);  // the second went past -1000 and is removed; the first, at 1100, goes next frame
    EXPECT_FALSE(puffs[1]);
    ASSERT_TRUE(puffs[0]);
    EXPECT_NEAR(puffs[0]->transform()->localPosition().x, 1100.0f, 1e-2f);
    Frames(1);
    EXPECT_FALSE(puffs[0]);
    EXPECT_FALSE(burst.IsCompleted());
    Frames(30);
    EXPECT_FALSE(puffs[1]);
    EXPECT_FALSE(puffs[2]);
    EXPECT_EQ(effect->Statu, ECloudStatu::EClearEnd);
    EXPECT_TRUE(burst.IsCompleted());
}

TEST_F(CloudEffectTest, ClearedCloudsAreRemovedAtOnce) {
    Build({{1, 1, 0}, {2, 2, 0}});
    Frames(1);
    // EClearEnd is entered without a burst before it, as for a zone that is already open.
    effect->EnterStatu(ECloudStatu::EClearEnd).Forget();
    Frames(2);
    EXPECT_FALSE(puffs[0]);
    EXPECT_FALSE(puffs[1]);
}

}  // namespace
}  // namespace th::test
