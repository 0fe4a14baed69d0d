// Long thin pieces (shelves, rods, frame sides) whose edges meet edge-on at a small angle: the only
// separating axis is the cross product of two nearly parallel edges. The queries are checked against a
// separating-axis computation in double precision written here, on boxes built from the same rotations.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "PhysicsFixture.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/OrientedBox.h"
#include "platform/physics/Physics.h"

namespace th::test {
namespace {

using D3 = std::array<double, 3>;

double Dot(const D3& a, const D3& b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}
D3 Cross(const D3& a, const D3& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
D3 Scaled(const D3& a, double s) {
    return {a[0] * s, a[1] * s, a[2] * s};
}
D3 Plus(const D3& a, const D3& b) {
    return {a[0] + b[0], a[1] + b[1], a[2] + b[2]};
}
D3 Minus(const D3& a, const D3& b) {
    return Plus(a, Scaled(b, -1.0));
}

// A rotation as the images of the three unit axes (Rodrigues' formula), composed right to left.
struct DRotation {
    D3 col[3] = {{{1, 0, 0}}, {{0, 1, 0}}, {{0, 0, 1}}};

    static DRotation About(const D3& unitAxis, double radians) {
        DRotation r;
        const double c = std::cos(radians), s = std::sin(radians);
        for (D3& v : r.col)
            v = Plus(Plus(Scaled(v, c), Scaled(Cross(unitAxis, v), s)),
                     Scaled(unitAxis, Dot(unitAxis, v) * (1.0 - c)));
        return r;
    }
    D3 Apply(const D3& v) const {
        return Plus(Plus(Scaled(col[0], v[0]), Scaled(col[1], v[1])), Scaled(col[2], v[2]));
    }
    DRotation Then(const DRotation& inner) const {  // this * inner
        DRotation r;
        for (int k = 0; k < 3; ++k)
            r.col[k] = Apply(inner.col[k]);
        return r;
    }
};

struct DBox {
    D3 center;
    D3 axes[3];
    double half[3];

    double Radius(const D3& unit) const {
        return half[0] * std::fabs(Dot(axes[0], unit)) + half[1] * std::fabs(Dot(axes[1], unit)) +
               half[2] * std::fabs(Dot(axes[2], unit));
    }
};

// How far the shadows of a and b on the unit axis overlap (negative: the gap between them).
double OverlapAlong(const DBox& a, const DBox& b, const D3& unit) {
    return a.Radius(unit) + b.Radius(unit) - std::fabs(Dot(Minus(b.center, a.center), unit));
}

// The exact answer for two boxes: the smallest shadow overlap over the 15 axes (negative when some axis
// separates them) and the direction that moves a out of b along it.
struct Reference {
    double depth = 1e300;
    D3 direction{};
};

Reference ReferenceOf(const DBox& a, const DBox& b) {
    std::vector<D3> axes;
    for (int i = 0; i < 3; ++i) {
        axes.push_back(a.axes[i]);
        axes.push_back(b.axes[i]);
        for (int j = 0; j < 3; ++j) {
            D3 c = Cross(a.axes[i], b.axes[j]);
            double length = std::sqrt(Dot(c, c));
            if (length > 1e-12) axes.push_back(Scaled(c, 1.0 / length));
        }
    }
    Reference best;
    const D3 between = Minus(b.center, a.center);
    for (const D3& axis : axes) {
        double overlap = OverlapAlong(a, b, axis);
        if (overlap < best.depth) {
            best.depth = overlap;
            best.direction = Dot(between, axis) > 0 ? Scaled(axis, -1.0) : axis;
        }
    }
    return best;
}

D3 ToD3(Vector3 v) {
    return {v.x, v.y, v.z};
}

// Two rods 2.4 long and 2 cm thick, each turned 45 degrees about its length so that an edge points
// up (and down): the upper one lies across the lower one, turned `angle` about the vertical, with
// `gap` between the two edges (negative: they overlap). The whole pair stands turned and moved away
// from the origin, so no rotation component is exactly zero.
struct RodPair {
    Vector3 size{2.4f, 0.02f, 0.02f};
    Vector3 positionA, positionB;
    Quaternion rotationA, rotationB;
    DBox a, b;

    RodPair(double angle, double gap) {
        const Vector3 tiltAxis = Vector3(0.3f, 0.8f, -0.5f).normalized();
        const float tiltDeg = 23.0f, edgeUpDeg = 45.0f;
        const auto angleDeg = static_cast<float>(angle * 180.0 / M_PI);
        const Vector3 origin(3.1f, 0.8f, -2.4f);
        const double lift = std::sqrt(2.0) * size.y + gap;  // both half diagonals, then the gap

        const Quaternion tilt = Quaternion::AngleAxis(tiltDeg, tiltAxis);
        const Quaternion edgeUp = Quaternion::AngleAxis(edgeUpDeg, Vector3::right());
        rotationA = tilt * edgeUp;
        rotationB = tilt * Quaternion::AngleAxis(angleDeg, Vector3::up()) * edgeUp;
        positionA = origin;
        positionB = origin + tilt * Vector3(0, static_cast<float>(lift), 0);

        const auto radians = [](float deg) { return static_cast<double>(deg) * M_PI / 180.0; };
        const DRotation dTilt = DRotation::About(ToD3(tiltAxis), radians(tiltDeg));
        const DRotation dEdgeUp = DRotation::About({1, 0, 0}, radians(edgeUpDeg));
        const DRotation dA = dTilt.Then(dEdgeUp);
        const DRotation dB = dTilt.Then(DRotation::About({0, 1, 0}, radians(angleDeg))).Then(dEdgeUp);
        const D3 dOrigin = ToD3(origin);
        a = DBox{dOrigin, {dA.col[0], dA.col[1], dA.col[2]}, {size.x / 2.0, size.y / 2.0, size.z / 2.0}};
        b = DBox{Plus(dOrigin, dTilt.Apply({0, lift, 0})),
                 {dB.col[0], dB.col[1], dB.col[2]},
                 {size.x / 2.0, size.y / 2.0, size.z / 2.0}};
    }
};

// Rounding of float positions near 4 m and of float axes over a 2.4 m rod stays well below this.
constexpr double kDepthTolerance = 2e-6;
const double kAngles[] = {2e-2, 5e-3, 9e-4, 3e-4, 1e-4, 3e-5};
const double kGaps[] = {4e-4, 1e-4, -1e-4, -4e-4};

class CrossingRodsTest : public PhysicsFixture {};

TEST_F(CrossingRodsTest, TheTestsRodsAreTheQueriedRods) {
    // The float and double descriptions of the fixture must agree, or the checks below mean nothing.
    RodPair pair(1e-3, 1e-4);
    Vector3 axesA[3], axesB[3];
    OrientedBox::AxesOf(pair.rotationA, axesA);
    OrientedBox::AxesOf(pair.rotationB, axesB);
    for (int k = 0; k < 3; ++k) {
        for (int c = 0; c < 3; ++c) {
            EXPECT_NEAR(ToD3(axesA[k])[c], pair.a.axes[k][c], 1e-6);
            EXPECT_NEAR(ToD3(axesB[k])[c], pair.b.axes[k][c], 1e-6);
        }
    }
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(ToD3(pair.positionB)[c], pair.b.center[c], 1e-6);
    // The reference sees the gap it was built with, on the edge axis.
    Reference ref = ReferenceOf(pair.a, pair.b);
    EXPECT_NEAR(ref.depth, -1e-4, 1e-9);
}

TEST_F(CrossingRodsTest, OverlapAndPenetrationAgreeWithTheReference) {
    BoxCollider* shapeA = Box({100, 100, 100}, RodPair(0, 0).size);
    BoxCollider* shapeB = Box({-100, 100, 100}, RodPair(0, 0).size);
    for (double angle : kAngles) {
        for (double gap : kGaps) {
            SCOPED_TRACE("angle " + std::to_string(angle) + " rad, gap " + std::to_string(gap * 1000) +
                         " mm");
            RodPair pair(angle, gap);
            Reference ref = ReferenceOf(pair.a, pair.b);
            ASSERT_GT(std::fabs(ref.depth), 10 * kDepthTolerance);
            const bool overlapping = ref.depth > 0;

            // The overlap query sees rod B from a query box placed where rod A is.
            shapeB->transform()->SetPositionAndRotation(pair.positionB, pair.rotationB);
            Physics::SyncTransforms();
            auto found = Physics::OverlapBox(pair.positionA, pair.size * 0.5f, pair.rotationA);
            EXPECT_EQ(std::count(found.begin(), found.end(), shapeB), overlapping ? 1 : 0);

            Vector3 direction;
            float depth = 0;
            bool hit = Physics::ComputePenetration(shapeA, pair.positionA, pair.rotationA, shapeB,
                                                   pair.positionB, pair.rotationB, direction, depth);
            EXPECT_EQ(hit, overlapping);
            if (!hit || !overlapping) continue;
            EXPECT_NEAR(depth, ref.depth, kDepthTolerance);
            // Moving a by the answer must separate the rods: the shadows along the direction given
            // overlap by no more than the depth given. (At the smallest angles a face of each rod ties
            // with the other for the least depth, so the direction is checked by what it does.)
            D3 dir = ToD3(direction);
            EXPECT_NEAR(std::sqrt(Dot(dir, dir)), 1.0, 1e-6);
            EXPECT_LE(OverlapAlong(pair.a, pair.b, dir), depth + kDepthTolerance);
            EXPECT_GT(Dot(dir, Minus(pair.a.center, pair.b.center)), 0.0);
        }
    }
}

}  // namespace
}  // namespace th::test
