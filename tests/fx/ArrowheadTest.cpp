/*
 * Builds an arrow in code, wakes it and steps engine frames to check how its heads and finger move
 * along a quadratic Bezier arc. MakeArrow leaves the object inactive, so a test can finish the
 * setup before SetActive(true) creates the heads. From then on the tests read the progress values,
 * which run from 0 to 1 and wrap, and compare positions with CalculateBezierPoint.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "fx/Arrowhead.h"
#include "platform/core/GameObject.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "support/EngineFixture.h"

namespace th::test {
namespace {

class ArrowheadTest : public EngineFixture {
protected:
    // An arrow from the origin to (4, 0, 0) with its head template, an empty root for the heads and a
    // finger, made inactive and woken by the caller.
    Arrowhead* MakeArrow() {
        GameObject* go = GameObject::Create("Arrow");
        // Switched off before the component is added, so that the arrow wakes only once its end,
        // template, root and finger are assigned.
        go->SetActive(false);
        auto* arrow = go->AddComponent<Arrowhead>();
        GameObject* end = GameObject::Create("End", go->transform());
        end->transform()->SetLocalPosition({4.0f, 0.0f, 0.0f});
        arrow->EndTransform = end->transform();
        arrow->ArrowPrefab = GameObject::Create("Head", go->transform());
        arrow->ArrowRoot = GameObject::Create("Heads", go->transform());
        arrow->Fingure = GameObject::Create("Finger", go->transform())->transform();
        return arrow;
    }
    // Distance along the arc's progress from a to b, going forward (0 to 1).
    static float Ahead(float a, float b) { return std::fmod(b - a + 2.0f, 1.0f); }
};

TEST_F(ArrowheadTest, TheBezierPointRunsFromStartThroughTheControlPullToEnd) {
    const Vector3 s{0, 0, 0}, c{2, 4, 0}, e{4, 0, 2};
    EXPECT_EQ(Arrowhead::CalculateBezierPoint(0.0f, s, c, e), s);
    EXPECT_EQ(Arrowhead::CalculateBezierPoint(1.0f, s, c, e), e);
    // At t = 0.5 the weights are 0.25, 0.5 and 0.25: x = 0.5 * 2 + 0.25 * 4 = 2, y = 0.5 * 4 = 2
    // and z = 0.25 * 2 = 0.5.
    const Vector3 half = Arrowhead::CalculateBezierPoint(0.5f, s, c, e);
    EXPECT_FLOAT_EQ(half.x, 2.0f);
    EXPECT_FLOAT_EQ(half.y, 2.0f);  // half the control's height
    EXPECT_FLOAT_EQ(half.z, 0.5f);
}

TEST_F(ArrowheadTest, TenHeadsRunTheArcInTwoSecondsAndStayATenthApart) {
    Arrowhead* arrow = MakeArrow();
    arrow->gameObject()->SetActive(true);
    ASSERT_EQ(arrow->arrows.size(), 10u);
    EXPECT_EQ(arrow->ArrowRoot->transform()->childCount(), 10);
    EXPECT_FALSE(arrow->ArrowPrefab->activeSelf()) << "the template hides once copied";
    for (size_t i = 0; i < 10; ++i)
        EXPECT_FLOAT_EQ(arrow->arrowProgress[i], static_cast<float>(i) / 10.0f);

    const float start = arrow->arrowProgress[3];
    for (int frame = 1; frame <= 120; ++frame) {
        Frames(1);
        // The gap is measured with wrapping, since a head that has passed the end starts again at
        // 0: from 0.95 to 0.05 it is fmod(1.1, 1) = 0.1. The tolerance leaves room for float error
        // gathered over the frames.
        for (size_t i = 0; i + 1 < 10; ++i)
            ASSERT_NEAR(Ahead(arrow->arrowProgress[i], arrow->arrowProgress[i + 1]), 0.1f, 1e-4f) << frame;
        if (frame == 60) {
            EXPECT_NEAR(Ahead(start, arrow->arrowProgress[3]), 0.5f, 1e-4f) << "half the arc a second";
        }
    }
    // After a full lap, rounding can leave the head just short of its start, which Ahead reports
    // as nearly 1. Taking the smaller of lap and 1 - lap accepts a tiny error on either side.
    const float lap = Ahead(start, arrow->arrowProgress[3]);
    EXPECT_LT(std::min(lap, 1.0f - lap), 1e-3f) << "a whole lap in 2 s";

    // Each head stands on the arc where its progress says, arching above the straight line.
    for (size_t i = 0; i < 10; ++i) {
        const float t = arrow->arrowProgress[i];
        // The control point is the middle of the line raised by 2, so (2, 2, 0). The curve reaches
        // half that height, 1, at its top.
        const Vector3 expected =
            Arrowhead::CalculateBezierPoint(t, {0, 0, 0}, Vector3(2, 0, 0) + Vector3::up() * 2.0f, {4, 0, 0});
        EXPECT_LT(Vector3::Distance(arrow->arrows[i]->transform()->position(), expected), 1e-4f);
        EXPECT_TRUE(arrow->arrows[i]->activeSelf());
    }
}

TEST_F(ArrowheadTest, ACopyOfAnArrowTakesOverItsHeadsAndShowsThemFromItsFirstFrame) {
    Arrowhead* arrow = MakeArrow();
    arrow->gameObject()->SetActive(true);
    // The source has been awake once, so its ten heads already exist when it is copied.
    arrow->gameObject()->SetActive(false);  // as the guide manager keeps its template
    GameObject* copyGo = Instantiate(arrow->gameObject());
    copyGo->SetActive(true);
    auto* copy = copyGo->GetComponent<Arrowhead>();
    ASSERT_EQ(copy->arrows.size(), 10u);
    EXPECT_EQ(copy->ArrowRoot->transform()->childCount(), 10) << "no new heads";
    // The copied list has to point at the copy's own heads, not at those of the source.
    EXPECT_EQ(copy->arrows[0]->transform()->parent(), copy->ArrowRoot->transform());
    EXPECT_FALSE(copy->arrows[0]->activeSelf());
    Frames(1);
    EXPECT_TRUE(copy->arrows[0]->activeSelf());
}

TEST_F(ArrowheadTest, TheFingerTravelsTheArcAndFacesTheRoomsCamera) {
    Arrowhead* arrow = MakeArrow();
    GameObject* cameraGo = GameObject::Create("Main Camera");
    cameraGo->transform()->SetPosition({2.0f, 8.0f, -8.0f});
    cameraGo->transform()->LookAt({2.0f, 0.0f, 0.0f});
    arrow->mainCamera = cameraGo->AddComponent<Camera>();
    arrow->gameObject()->SetActive(true);
    // 30 frames at 60 fps are 0.5 s.
    Frames(30);  // a finger speed of 1: half way along
    EXPECT_NEAR(arrow->fingerProgress, 0.5f, 1e-4f);
    Transform* finger = arrow->Fingure.get();
    EXPECT_LT(Vector3::Distance(finger->position(), {2.0f, 1.0f, 0.0f}), 1e-3f) << "the top of the arc";
    const Vector3 toCamera = (cameraGo->transform()->position() - finger->position()).normalized();
    // A dot product of unit vectors above 0.999 means the finger points within about 2.6 degrees
    // of the camera.
    EXPECT_GT(Vector3::Dot(finger->forward(), toCamera), 0.999f);
}

}  // namespace
}  // namespace th::test
