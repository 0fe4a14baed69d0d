/*
 * Drives a two-state animator frame by frame and checks the pose it writes to a child transform.
 * The fixture builds an inactive box with a lid and fills in the states, and the test then enables
 * the animator and follows it from "Open" into "Opened". Frame counts stand for times at 60 frames
 * a second, so they depend on the clip and transition lengths set in SetUp.
 */
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Animator.h"
#include "support/EngineFixture.h"
#include "support/MathAsserts.h"

namespace th::test {
namespace {

// A box whose lid swings open in half a second and then holds open.
class AnimatorTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        box = GameObject::Create("Box");
        // Kept inactive while the states are filled in, because enabling the animator starts its
        // first state.
        box->SetActive(false);
        lid = GameObject::Create("Lid", box->transform())->transform();
        lid->SetLocalPosition({0, 0.5f, 0});
        animator = box->AddComponent<Animator>();
        Animator::Track swing;
        swing.path = "Lid";
        swing.property = AnimatedProperty::LocalEulerAngles;
        swing.x = AnimationCurve::Linear(0, 0, 0.5f, -120);
        Animator::State open{"Open", 0.5f, {swing}, "Opened", 0.1f};
        Animator::Track hold = swing;
        // Holds the angle where the swing ends, so blending between the two states does not move
        // the lid.
        hold.x = AnimationCurve::Constant(0, 1, -120);
        Animator::State opened{"Opened", 1.0f, {hold}, "", 0.1f};
        animator->states = {open, opened};
    }
    GameObject* box = nullptr;
    Transform* lid = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, EnablingPlaysTheFirstStateThenHandsOverToTheNextAndHolds) {
    animator->SetEnabled(false);
    box->SetActive(true);
    Frames(10);
    ExpectNear(lid->localEulerAngles(), {0, 0, 0}, 1e-4f);  // a disabled animator leaves the pose alone

    animator->SetEnabled(true);
    EXPECT_EQ(animator->currentStateName(), "Open");
    Frames(15);  // a quarter second: halfway
    // Halfway to -120 is -60 degrees, which reads back as 300.
    EXPECT_NEAR(lid->localRotation().eulerAngles().x, 300.0f, 0.01f);
    EXPECT_FALSE(animator->IsInTransition(0));
    ExpectNear(lid->localPosition(), {0, 0.5f, 0}, 1e-6f);  // untracked properties keep their values
    Frames(10);                                             // the last tenth of the clip hands over
    // 25 frames are 0.417 s, past the start of the 0.1 s transition at 0.4 s; six more pass the
    // end at 0.5 s.
    EXPECT_TRUE(animator->IsInTransition(0));
    EXPECT_FALSE(animator->IsInTransition(1));
    Frames(6);
    EXPECT_EQ(animator->currentStateName(), "Opened");
    EXPECT_FALSE(animator->IsInTransition(0));
    Frames(120);
    EXPECT_EQ(animator->currentStateName(), "Opened");
    // Compared as rotations, since one rotation can read back as different Euler angles.
    EXPECT_TRUE(lid->localRotation() == Quaternion::Euler(-120, 0, 0));

    EXPECT_TRUE(animator->Play("Open"));
    EXPECT_NEAR(animator->stateTime(), 0.0f, 1e-6f);
    // An unknown state name is refused and leaves the current state playing.
    EXPECT_FALSE(animator->Play("Closed"));
    EXPECT_EQ(animator->currentStateName(), "Open");
}

}  // namespace
}  // namespace th::test
