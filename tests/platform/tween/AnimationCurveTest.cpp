#include <gtest/gtest.h>

#include <limits>

#include "platform/tween/AnimationCurve.h"

namespace th {
namespace {

struct CurvePoint {
    float time;
    float expected;
};

TEST(AnimationCurve, HermiteSegmentsAtKnownPoints) {
    // Keys (0, 0) leaving with slope 1 and (2, 4) arriving with slope 3: at s = 0.5 of the 2 s segment
    // h00 = h01 = 0.5, h10 = 0.125, h11 = -0.125, so 0.125 * 2 * 1 + 0.5 * 4 - 0.125 * 2 * 3 = 1.5.
    AnimationCurve curve({Keyframe(0.0f, 0.0f, 0.0f, 1.0f), Keyframe(2.0f, 4.0f, 3.0f, 0.0f)});
    const CurvePoint points[] = {
        {0.0f, 0.0f}, {1.0f, 1.5f},  {0.5f, 0.625f},  // s = 0.25: 0.140625 * 2 + 0.15625 * 4 - 0.046875 * 6
        {2.0f, 4.0f}, {-1.0f, 0.0f},                  // clamped before the first key
        {5.0f, 4.0f},                                 // and after the last
    };
    for (const CurvePoint& p : points)
        EXPECT_NEAR(curve.Evaluate(p.time), p.expected, 1e-6f) << p.time;
}

TEST(AnimationCurve, FlatKeysMakeASmoothStepAndSlopesAStraightLine) {
    AnimationCurve smooth = AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    EXPECT_FLOAT_EQ(smooth.Evaluate(0.25f), 0.15625f);  // 3s^2 - 2s^3
    EXPECT_FLOAT_EQ(smooth.Evaluate(0.5f), 0.5f);
    AnimationCurve line = AnimationCurve::Linear(1.0f, 2.0f, 3.0f, 6.0f);
    EXPECT_FLOAT_EQ(line.Evaluate(1.5f), 3.0f);
    EXPECT_FLOAT_EQ(line.Evaluate(2.5f), 5.0f);
}

TEST(AnimationCurve, PicksTheSegmentAroundTheTimeAndHoldsOnInfiniteTangents) {
    const float inf = std::numeric_limits<float>::infinity();
    AnimationCurve curve;
    EXPECT_EQ(curve.Evaluate(0.3f), 0.0f);  // empty
    // Added out of order; the key at 1 is replaced.
    curve.AddKey(2.0f, 0.0f);
    curve.AddKey(0.0f, 0.0f);
    EXPECT_EQ(curve.AddKey(1.0f, 5.0f), 1);
    EXPECT_EQ(curve.AddKey(1.0f, 1.0f), 1);
    ASSERT_EQ(curve.length(), 3);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 0.5f);  // flat keys: smooth step 0 -> 1
    EXPECT_FLOAT_EQ(curve.Evaluate(1.5f), 0.5f);  // and back 1 -> 0
    EXPECT_FLOAT_EQ(curve.endTime(), 2.0f);

    AnimationCurve steps({Keyframe(0.0f, 1.0f, 0.0f, inf), Keyframe(1.0f, 3.0f, inf, 0.0f)});
    EXPECT_EQ(steps.Evaluate(0.99f), 1.0f);
    EXPECT_EQ(steps.Evaluate(1.0f), 3.0f);
}

}  // namespace
}  // namespace th
