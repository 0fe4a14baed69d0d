#include <gtest/gtest.h>

#include <algorithm>

#include "TweenFixture.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"

namespace th {
namespace {

using TransformTweens = test::TweenFixture;

TEST_F(TransformTweens, QuaternionTweensSlerpAndEndExactlyOnTheTarget) {
    Transform* t = GameObject::Create("door")->transform();
    const Quaternion start = Quaternion::Euler(0, 10, 0);
    const Quaternion end = Quaternion::Euler(30, 45, 60);
    t->SetLocalRotation(start);
    Tween tween = DOLocalRotateQuaternion(t, end, 0.5f).SetEase(Ease::Linear);
    Frames(15);
    float total = Quaternion::Angle(start, end);
    EXPECT_NEAR(Quaternion::Angle(start, t->localRotation()), total * 0.5f, 1e-2f);
    EXPECT_NEAR(Quaternion::Angle(t->localRotation(), end), total * 0.5f, 1e-2f);
    Frames(15);
    // Bit for bit what setting the end rotation directly gives (the transform normalizes).
    Transform* reference = GameObject::Create("reference")->transform();
    reference->SetLocalRotation(end);
    Quaternion q = t->localRotation();
    Quaternion r = reference->localRotation();
    EXPECT_EQ(q.x, r.x);
    EXPECT_EQ(q.y, r.y);
    EXPECT_EQ(q.z, r.z);
    EXPECT_EQ(q.w, r.w);

    // The setter itself gets exactly the end value, with an overshooting ease too.
    Quaternion raw = start;
    Tweens::To<Quaternion>([&] { return raw; }, [&](Quaternion v) { raw = v; }, end, 0.3f)
        .SetEase(Ease::OutBack);
    Frames(18);
    EXPECT_EQ(raw.x, end.x);
    EXPECT_EQ(raw.y, end.y);
    EXPECT_EQ(raw.z, end.z);
    EXPECT_EQ(raw.w, end.w);

    // World rotation under a turned parent.
    Transform* parent = GameObject::Create("cabinet")->transform();
    parent->SetRotation(Quaternion::Euler(0, 90, 0));
    t->SetParent(parent, false);
    DORotateQuaternion(t, Quaternion::Euler(0, 180, 0), 0.2f);
    Frames(12);
    EXPECT_LT(Quaternion::Angle(t->rotation(), Quaternion::Euler(0, 180, 0)), 1e-3f);
}

TEST_F(TransformTweens, EulerRotationsTurnTheShortWayAndIncrementalLoopsKeepSpinning) {
    Transform* t = GameObject::Create("wheel")->transform();
    t->SetLocalEulerAngles({0, 350, 0});
    DOLocalRotate(t, {0, 10, 0}, 0.2f).SetEase(Ease::Linear);
    Frames(6);
    EXPECT_LT(Quaternion::Angle(t->localRotation(), Quaternion::identity()), 1e-3f);  // through 0, not 180
    Frames(6);
    EXPECT_LT(Quaternion::Angle(t->localRotation(), Quaternion::Euler(0, 10, 0)), 1e-3f);

    // The advert spinner: -180 about z each second, for ever, always the same way round.
    Transform* spinner = GameObject::Create("spinner")->transform();
    Tween spin =
        DOLocalRotate(spinner, {0, 0, -180}, 1.0f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Incremental);
    const struct {
        int frames;
        float z;
    } checks[] = {{30, -90}, {30, -180}, {30, -270}, {45, -405}, {105, -720}};
    for (const auto& c : checks) {
        Frames(c.frames);
        EXPECT_LT(Quaternion::Angle(spinner->localRotation(), Quaternion::Euler(0, 0, c.z)), 1e-2f) << c.z;
    }
    EXPECT_TRUE(spin.IsActive());
    EXPECT_EQ(Tweens::Kill(spinner), 1);

    // World Euler under a parent; relative turns by the amount, however large.
    Transform* parent = GameObject::Create("base")->transform();
    parent->SetRotation(Quaternion::Euler(0, 0, 30));
    Transform* child = GameObject::Create("arm", parent)->transform();
    DORotate(child, {0, 0, 90}, 0.1f);
    DOLocalRotate(spinner, {0, 270, 0}, 0.1f).SetRelative().SetEase(Ease::Linear);
    Frames(3);
    // Half of a 270 degree turn, not of the short -90.
    EXPECT_LT(Quaternion::Angle(spinner->localRotation(), Quaternion::Euler(0, 135, 0)), 1e-2f);
    Frames(3);
    EXPECT_LT(Quaternion::Angle(child->rotation(), Quaternion::Euler(0, 0, 90)), 1e-3f);
}

TEST_F(TransformTweens, MovesAndScalesOnWholeVectorsOrSingleAxes) {
    Transform* parent = GameObject::Create("room")->transform();
    parent->SetPosition({10, 0, 0});
    Transform* t = GameObject::Create("piece", parent)->transform();
    t->SetLocalPosition({1, 2, 3});

    DOMove(t, {20, 0, 0}, 0.1f);
    Frames(6);
    EXPECT_EQ(t->position(), Vector3(20, 0, 0));
    EXPECT_EQ(t->localPosition(), Vector3(10, 0, 0));

    DOLocalMove(t, {0, 5, 0}, 0.1f);
    Frames(6);
    EXPECT_EQ(t->localPosition(), Vector3(0, 5, 0));

    // One axis tweens; the others stay live (another tween may move them meanwhile).
    DOLocalMoveY(t, 1.0f, 0.1f).SetEase(Ease::Linear);
    DOLocalMoveZ(t, 4.0f, 0.1f).SetEase(Ease::Linear);
    DOMoveX(t, 12.0f, 0.1f).SetEase(Ease::Linear);
    Frames(3);
    EXPECT_EQ(t->localPosition(), Vector3(1, 3, 2));
    Frames(3);
    EXPECT_EQ(t->localPosition(), Vector3(2, 1, 4));
    EXPECT_EQ(t->position(), Vector3(12, 1, 4));

    DOScale(t, 2.0f, 0.1f);
    Frames(6);
    EXPECT_EQ(t->localScale(), Vector3(2, 2, 2));
    DOScale(t, Vector3(1, 0, 3), 0.1f);
    DOScaleX(t, 5.0f, 0.05f);
    Frames(6);
    EXPECT_EQ(t->localScale(), Vector3(1, 0, 3));  // the whole-vector tween outlasts the x one
    DOScaleY(t, 2.0f, 0.05f);
    DOMoveY(t, -1.0f, 0.05f);
    Frames(3);
    EXPECT_EQ(t->localScale(), Vector3(1, 2, 3));
    EXPECT_EQ(t->position().y, -1.0f);
}

TEST_F(TransformTweens, PunchScaleSpringsOutAndEndsOnTheStartingScale) {
    Transform* t = GameObject::Create("star")->transform();
    t->SetLocalScale({2, 2, 2});
    Tween punch = DOPunchScale(t, {1, 1, 0}, 0.5f, 2, 0.5f);
    float maxX = 2.0f;
    float minX = 2.0f;
    for (int i = 0; i < 29; ++i) {
        Frames(1);
        maxX = std::max(maxX, t->localScale().x);
        minX = std::min(minX, t->localScale().x);
        EXPECT_EQ(t->localScale().z, 2.0f);
    }
    // First swing out near the full punch, swings back at most half as far (elasticity 0.5).
    EXPECT_GT(maxX, 2.7f);
    EXPECT_LT(minX, 1.9f);
    EXPECT_GT(minX, 1.6f);
    Frames(1);
    EXPECT_FALSE(punch.IsActive());
    EXPECT_EQ(t->localScale(), Vector3(2, 2, 2));
}

}  // namespace
}  // namespace th
