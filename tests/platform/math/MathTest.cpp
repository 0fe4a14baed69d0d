/*
 * Pins down the conventions of the math types that other code relies on: axis directions, rotation
 * order, angle ranges, tolerances of equality, and which edges count as inside. Each test works on
 * values of its own with no shared state, so order does not matter. Expected results are mostly
 * simple cases that can be worked out by hand; the Euler accuracy test instead computes its
 * reference in double precision.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "support/MathAsserts.h"

#include "platform/math/Bounds.h"
#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Rect.h"

using namespace th;

namespace {

// Looser than Vector3's own ==, which accepts distances below 1e-5, to leave room for the rounding
// of float rotations.
void ExpectNear(Vector3 a, Vector3 b) {
    test::ExpectNear(a, b, 1e-4f);
}

}  // namespace

// The limit is on the squared distance, so it lies at 1e-5 in length: a gap of 2e-5 gives 4e-10
// and differs, while 5e-6 gives 2.5e-11 and is equal.
TEST(Vector, EqualityIsSquaredDistanceBelowOneE10) {
    EXPECT_TRUE(Vector3(1, 2, 3) == Vector3(1, 2, 3.000009f));  // 8.1e-11 apart squared
    EXPECT_FALSE(Vector3(1, 2, 3) == Vector3(1, 2, 3.00002f));
    EXPECT_TRUE(Vector2(0.5f, 0.5f) == Vector2(0.5f, 0.500005f));
    EXPECT_EQ(Vector3::zero().normalized(), Vector3::zero());
    EXPECT_EQ(Vector3(0, 0, 1e-6f).normalized(), Vector3::zero());  // too short to normalise
}

TEST(Vector, CrossFollowsTheEngineAxes) {
    EXPECT_EQ(Vector3::Cross(Vector3::right(), Vector3::up()), Vector3::forward());
    EXPECT_FLOAT_EQ(Vector3::Angle(Vector3::right(), Vector3::forward()), 90.0f);
    // The sign follows the axis: about up, turning from forward to right is positive, the same way
    // a positive yaw turns.
    EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::forward(), Vector3::right(), Vector3::up()), 90.0f);
}

TEST(Quaternion, EulerAppliesZThenXThenY) {
    // Roll 90 about z takes right to up; then pitch 90 about x takes up to forward.
    Quaternion q = Quaternion::Euler(90, 0, 90);
    // Tells the order apart: with pitch first, right would stay put under x and then roll to up
    // instead of forward.
    ExpectNear(q * Vector3::right(), Vector3::forward());
    // Yaw 90 about y takes forward to right.
    ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3::right());
    ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::right(), Vector3::back());
}

// Compares rotations and not angles, since different triples can describe the same rotation. The
// angles are checked just for their range, where -30 has to read back as 330.
TEST(Quaternion, EulerAnglesRoundTripInZeroTo360) {
    const Vector3 cases[] = {{10, 20, 30}, {-30, 45, 0}, {0, 270, 0}, {80, 190, 350}, {0, 0, 0}, {45, 0, 0}};
    for (Vector3 e : cases) {
        Vector3 back = Quaternion::Euler(e).eulerAngles();
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
        // Same rotation, though possibly the opposite sign (330 and -30 give q and -q).
        EXPECT_LT(Quaternion::Angle(Quaternion::Euler(back), Quaternion::Euler(e)), 0.05f)
            << e.x << " " << e.y;
    }
    ExpectNear(Quaternion::Euler(-30, 45, 10).eulerAngles(), {330, 45, 10});
    // Straight down folds the roll into the yaw and still reproduces the rotation.
    Quaternion down = Quaternion::Euler(90, 30, 20);
    EXPECT_LT(Quaternion::Angle(Quaternion::Euler(down.eulerAngles()), down), 0.05f);
}

// The angles read back from a float rotation agree with a double-precision reading of the very same
// components to a few float roundings of an angle, near the poles too; at a pole the roll folds
// into the yaw.
TEST(Quaternion, EulerAnglesAreAccurateToFloatRounding) {
    const Vector3 cases[] = {{10, 20, 30},    {-60, 123.4f, 271},  {0.001f, 0, 0},      {45, 10, 300},
                             {88, 45, 45},    {89.5f, 200, 10},    {89.9f, 30, 20},     {-89.9f, 300, 170},
                             {-89.93f, 5, 5}, {0.5f, 359.9f, 180}, {-1, 179.99f, 0.01f}};
    for (Vector3 e : cases) {
        SCOPED_TRACE(testing::Message() << e.x << ", " << e.y << ", " << e.z);
        const Quaternion q = Quaternion::Euler(e);
        double w = q.w, x = q.x, y = q.y, z = q.z;
        // A float quaternion is of unit length just to rounding; normalising in double keeps that
        // error out of the reference.
        const double n = std::sqrt(w * w + x * x + y * y + z * z);
        w /= n, x /= n, y /= n, z /= n;
        const double rad2deg = 180.0 / M_PI;
        // In the order pitch, yaw, roll, to match the indexes of eulerAngles. The clamp keeps
        // rounding from pushing the sine past 1, where asin gives NaN.
        const double expected[3] = {
            std::asin(std::clamp(2 * (w * x - y * z), -1.0, 1.0)) * rad2deg,
            std::atan2(2 * (x * z + w * y), 1 - 2 * (x * x + y * y)) * rad2deg,
            std::atan2(2 * (x * y + w * z), 1 - 2 * (x * x + z * z)) * rad2deg,
        };
        const Vector3 got = q.eulerAngles();
        for (int i = 0; i < 3; ++i) {
            // The reference may be negative while the result lies in 0 to 360; remainder takes out
            // the full turn, so 330 against -30 is off by 0.
            double off = std::remainder(got[i] - expected[i], 360.0);
            // Six float steps of the angle (of 90 degrees at least, the scale of the half angles).
            const float scale = std::max(std::fabs(got[i]), 90.0f);
            // Near 90 a float step is about 7.6e-6, which allows about 4.6e-5 degrees; near 300
            // the step is four times as large.
            const double tolerance = 6.0 * (std::nextafter(scale, 1e9f) - scale);
            EXPECT_LT(std::fabs(off), tolerance) << "angle " << i << ": " << got[i] << " vs " << expected[i];
        }
    }
    // At a pole yaw and roll turn about the same line, so the roll reads 0: looking down gives 30
    // - 20 = 10, looking up 30 + 20 = 50. A pitch of 89.97 already reads as the pole, while 89.9
    // above does not.
    const struct {
        Vector3 euler, folded;
    } poles[] = {{{90, 30, 20}, {90, 10, 0}}, {{-90, 30, 20}, {270, 50, 0}}, {{89.97f, 40, 0}, {90, 40, 0}}};
    for (const auto& p : poles)
        test::ExpectNear(Quaternion::Euler(p.euler).eulerAngles(), p.folded, 1e-3f);
}

TEST(Quaternion, EqualityIsSignSensitiveDot) {
    Quaternion q = Quaternion::Euler(0, 30, 0);
    Quaternion neg(-q.x, -q.y, -q.z, -q.w);
    EXPECT_TRUE(q == q);
    EXPECT_FALSE(q == neg);  // same rotation, opposite sign: the engine calls these different
    // Turns of 0.05 and 0.5 degrees put the dot product about 1e-7 and 1e-5 below 1; the tolerance
    // lies between.
    EXPECT_TRUE(q == Quaternion::Euler(0, 30.05f, 0));
    EXPECT_FALSE(q == Quaternion::Euler(0, 30.5f, 0));
}

TEST(Quaternion, LookRotationFromToAndSlerp) {
    ExpectNear(Quaternion::LookRotation(Vector3::right()) * Vector3::forward(), Vector3::right());
    ExpectNear(Quaternion::LookRotation(Vector3(0, -1, 1)) * Vector3::forward(),
               Vector3(0, -1, 1).normalized());
    // Opposite vectors have a zero cross product and so give no axis, yet a half turn must still
    // come out.
    ExpectNear(Quaternion::FromToRotation(Vector3::up(), Vector3::down()) * Vector3::up(), Vector3::down());
    Quaternion half = Quaternion::Slerp(Quaternion::identity(), Quaternion::Euler(0, 90, 0), 0.5f);
    EXPECT_NEAR(Quaternion::Angle(half, Quaternion::Euler(0, 45, 0)), 0.0f, 0.05f);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), Quaternion::Euler(0, 90, 0)), 90.0f, 0.01f);
}

TEST(Matrix4x4, TrsInverseAndPoints) {
    Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(0, 90, 0), {2, 2, 2});
    // Scale, then rotation, then translation: (0, 0, 1) becomes (0, 0, 2), then (2, 0, 0), then
    // (3, 2, 3).
    ExpectNear(m.MultiplyPoint3x4({0, 0, 1}), {3, 2, 3});
    ExpectNear(m.inverse().MultiplyPoint3x4({3, 2, 3}), {0, 0, 1});
    // A direction is scaled and rotated but not translated.
    ExpectNear(m.MultiplyVector({0, 1, 0}), {0, 2, 0});
    Matrix4x4 p = Matrix4x4::Ortho(-1, 1, -1, 1, 0.1f, 10);
    // The view looks along negative z, so the far corner, at z = -10, lands on depth 1.
    ExpectNear(p.MultiplyPoint({1, 1, -10}), {1, 1, 1});
}

TEST(BoundsRectColor, Basics) {
    // Built from centre and size, so the box reaches from -1 to 1, and the ray from y = 5 meets
    // its top after 4.
    Bounds b({0, 0, 0}, {2, 2, 2});
    float d = 0;
    EXPECT_TRUE(b.IntersectRay(Ray({0, 5, 0}, Vector3::down()), d));
    EXPECT_FLOAT_EQ(d, 4.0f);
    EXPECT_FALSE(b.IntersectRay(Ray({0, 5, 0}, Vector3::up()), d));
    b.Encapsulate(Vector3(3, 0, 0));
    EXPECT_EQ(b.max(), Vector3(3, 1, 1));
    EXPECT_TRUE(b.Intersects(Bounds({4, 0, 0}, {2, 2, 2})));  // touching faces count

    Rect r(0, 0, 10, 5);
    EXPECT_TRUE(r.Contains({0, 0}));
    // A Rect holds its minimum edges but not its maximum ones, so rectangles sharing just an edge
    // do not overlap, unlike Bounds.
    EXPECT_FALSE(r.Contains({10, 5}));
    EXPECT_TRUE(r.Overlaps(Rect(9, 4, 2, 2)));
    EXPECT_FALSE(r.Overlaps(Rect(10, 0, 2, 2)));

    // The leading # is optional and a missing alpha means 1. A wrong digit count or a non-hex
    // digit gives no colour.
    EXPECT_EQ(Color::FromHex("#FF8000"), Color(1, 128 / 255.0f, 0, 1));
    EXPECT_EQ(Color::FromHex("00000080")->a, 128 / 255.0f);
    EXPECT_FALSE(Color::FromHex("#12345").has_value());
    EXPECT_FALSE(Color::FromHex("#GG0000").has_value());
}

TEST(Mathf, EngineRounding) {
    // Halves go to the even neighbour, so 2.5 falls to 2 while 3.5 rises to 4.
    EXPECT_EQ(Mathf::RoundToInt(2.5f), 2);
    EXPECT_EQ(Mathf::RoundToInt(3.5f), 4);
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    // The short way round through 0, +20 and not -340.
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350, 10), 20.0f);
    EXPECT_FLOAT_EQ(Mathf::Repeat(-1, 360), 359.0f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(2, 4, 3), 0.5f);
}
