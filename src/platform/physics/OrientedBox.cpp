#include "platform/physics/OrientedBox.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace th {

namespace {

// Below this a rotation-matrix component is float noise (a right-angle turn leaves about 6e-8).
constexpr float kAxisSnap = 1e-6f;
// Relative rounding of one float operation. Two edges within an angle phi of parallel can hide each
// other's separating axis by no more than their lengths times phi: below float noise at the boxes'
// size, their cross product carries no direction worth testing.
constexpr float kFloatNoise = std::numeric_limits<float>::epsilon();
// Overlap tolerances, scaled by the size of the numbers involved.
constexpr float kTouchTolerance = 1e-6f;
constexpr float kAxisPreference = 1e-5f;

float SnappedToZero(float c) {
    return std::fabs(c) < kAxisSnap ? 0.0f : c;
}

Vector3 Snapped(Vector3 v) {
    v = {SnappedToZero(v.x), SnappedToZero(v.y), SnappedToZero(v.z)};
    // A lone component left is the whole axis: make it exactly one.
    if (v.y == 0.0f && v.z == 0.0f) return {v.x > 0.0f ? 1.0f : -1.0f, 0.0f, 0.0f};
    if (v.x == 0.0f && v.z == 0.0f) return {0.0f, v.y > 0.0f ? 1.0f : -1.0f, 0.0f};
    if (v.x == 0.0f && v.y == 0.0f) return {0.0f, 0.0f, v.z > 0.0f ? 1.0f : -1.0f};
    return v;
}

float MaxAbs(Vector3 v) {
    return std::max(std::fabs(v.x), std::max(std::fabs(v.y), std::fabs(v.z)));
}

// The two boxes in a's frame: R[i][j] = a_i . b_j, and the centre offset along each box's axes.
struct Frame {
    float r[3][3];
    float absR[3][3];
    float alongA[3];
    float alongB[3];
};

Frame FrameOf(const OrientedBox& a, const OrientedBox& b) {
    Frame f;
    Vector3 between = b.center - a.center;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            f.r[i][j] = Vector3::Dot(a.axes[i], b.axes[j]);
            f.absR[i][j] = std::fabs(f.r[i][j]);
        }
        f.alongA[i] = Vector3::Dot(between, a.axes[i]);
        f.alongB[i] = Vector3::Dot(between, b.axes[i]);
    }
    return f;
}

// One separating-axis candidate: the offset of the centres along it and the boxes' shadow radii. Face
// axes are unit; an edge axis is the raw cross product, so its three numbers carry its `length`.
struct Candidate {
    Vector3 axis;
    float length;
    float along;
    float ra;
    float rb;
};

// Visits the 15 separating-axis candidates of two boxes in preference order (a's faces, b's faces,
// then the usable edge cross products). The visitor returns false to stop. a's axes are orthonormal and
// right-handed, so the edge axes and their projections follow from R without projecting anew.
template <class Visit>
bool ForEachAxis(const OrientedBox& a, const OrientedBox& b, Visit&& visit) {
    const Frame f = FrameOf(a, b);
    const float ea[3] = {a.extents.x, a.extents.y, a.extents.z};
    const float eb[3] = {b.extents.x, b.extents.y, b.extents.z};
    for (int i = 0; i < 3; ++i) {
        float rb = eb[0] * f.absR[i][0] + eb[1] * f.absR[i][1] + eb[2] * f.absR[i][2];
        if (!visit(Candidate{a.axes[i], 1.0f, f.alongA[i], ea[i], rb})) return false;
    }
    for (int j = 0; j < 3; ++j) {
        float ra = ea[0] * f.absR[0][j] + ea[1] * f.absR[1][j] + ea[2] * f.absR[2][j];
        if (!visit(Candidate{b.axes[j], 1.0f, f.alongB[j], ra, eb[j]})) return false;
    }
    const float size = ea[0] + ea[1] + ea[2] + eb[0] + eb[1] + eb[2];
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            // a_i x b_j written in a's frame: u a_i2 - v a_i1. Every number below is taken in that one
            // frame, b's axes being the columns of R, so the shadows belong to the axis actually tested
            // however short it is. (Identities that assume b's columns exactly orthonormal would let b's
            // length leak into the shadows in proportion to rounding / |axis|.)
            const float u = f.r[i1][j], v = f.r[i2][j];
            const float length = std::sqrt(u * u + v * v);
            if (length * (ea[i] + eb[j]) <= kFloatNoise * size) continue;
            float along = f.alongA[i2] * u - f.alongA[i1] * v;
            float ra = ea[i1] * std::fabs(v) + ea[i2] * std::fabs(u);
            float rb = eb[j1] * std::fabs(u * f.r[i2][j1] - v * f.r[i1][j1]) +
                       eb[j2] * std::fabs(u * f.r[i2][j2] - v * f.r[i1][j2]);  // b_j itself: exactly 0
            Vector3 axis = a.axes[i2] * u - a.axes[i1] * v;
            if (!visit(Candidate{axis, length, along, ra, rb})) return false;
        }
    }
    return true;
}

}  // namespace

OrientedBox::OrientedBox(Vector3 c, Vector3 halfExtents, Quaternion rotation)
    : center(c), extents(std::fabs(halfExtents.x), std::fabs(halfExtents.y), std::fabs(halfExtents.z)) {
    AxesOf(rotation, axes);
}

void OrientedBox::AxesOf(Quaternion q, Vector3 out[3]) {
    if (q.x == 0.0f && q.y == 0.0f && q.z == 0.0f) {  // unturned (any w, even unnormalized)
        out[0] = Vector3::right();
        out[1] = Vector3::up();
        out[2] = Vector3::forward();
        return;
    }
    float lengthSq = Quaternion::Dot(q, q);
    if (lengthSq != 1.0f) q = Quaternion::Normalize(q);
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    out[0] = Snapped({1.0f - 2.0f * (yy + zz), 2.0f * (xy + wz), 2.0f * (xz - wy)});
    out[1] = Snapped({2.0f * (xy - wz), 1.0f - 2.0f * (xx + zz), 2.0f * (yz + wx)});
    out[2] = Snapped({2.0f * (xz + wy), 2.0f * (yz - wx), 1.0f - 2.0f * (xx + yy)});
}

OrientedBox OrientedBox::FromPose(Vector3 position, Quaternion rotation, Vector3 scale, Vector3 localCenter,
                                  Vector3 localSize) {
    OrientedBox box;
    AxesOf(rotation, box.axes);
    Vector3 offset = Vector3::Scale(scale, localCenter);
    box.center = position + box.axes[0] * offset.x + box.axes[1] * offset.y + box.axes[2] * offset.z;
    Vector3 size = Vector3::Scale(scale, localSize);
    box.extents = Vector3(std::fabs(size.x), std::fabs(size.y), std::fabs(size.z)) * 0.5f;
    return box;
}

Bounds OrientedBox::bounds() const {
    Bounds b;
    b.center = center;
    const Vector3 &a0 = axes[0], &a1 = axes[1], &a2 = axes[2];
    b.extents.x = extents.x * std::fabs(a0.x) + extents.y * std::fabs(a1.x) + extents.z * std::fabs(a2.x);
    b.extents.y = extents.x * std::fabs(a0.y) + extents.y * std::fabs(a1.y) + extents.z * std::fabs(a2.y);
    b.extents.z = extents.x * std::fabs(a0.z) + extents.y * std::fabs(a1.z) + extents.z * std::fabs(a2.z);
    return b;
}

bool OrientedBox::IntersectRay(const Ray& ray, float maxDistance, float& distance, Vector3& normal) const {
    Vector3 fromCenter = ray.origin - center;
    float enter = -Mathf::Infinity;
    float exit = Mathf::Infinity;
    int enterAxis = -1;
    float enterSide = 0.0f;
    const float halves[3] = {extents.x, extents.y, extents.z};
    for (int k = 0; k < 3; ++k) {
        float o = Vector3::Dot(fromCenter, axes[k]);
        float d = Vector3::Dot(ray.direction, axes[k]);
        float e = halves[k];
        if (d == 0.0f) {
            if (o < -e || o > e) return false;  // parallel to this slab and outside it
            continue;
        }
        float t1 = (-e - o) / d;
        float t2 = (e - o) / d;
        float nearT = std::fmin(t1, t2);
        float farT = std::fmax(t1, t2);
        if (nearT > enter) {
            enter = nearT;
            enterAxis = k;
            enterSide = d > 0.0f ? -1.0f : 1.0f;  // the face the ray comes through faces against it
        }
        exit = std::fmin(exit, farT);
    }
    // No entry axis means the ray runs inside every slab: it starts inside.
    if (enterAxis < 0 || enter > exit || enter < 0.0f || enter > maxDistance) return false;
    distance = enter;
    normal = axes[enterAxis] * enterSide;
    return true;
}

bool OrientedBox::Overlaps(const OrientedBox& a, const OrientedBox& b) {
    return ForEachAxis(a, b, [](const Candidate& c) { return std::fabs(c.along) <= c.ra + c.rb; });
}

bool OrientedBox::Penetration(const OrientedBox& a, const OrientedBox& b, Vector3& direction,
                              float& distance) {
    // Rounding grows with the magnitudes involved: positions and box sizes.
    float scale =
        std::max({1.0f, MaxAbs(a.center), MaxAbs(b.center),
                  a.extents.x + a.extents.y + a.extents.z + b.extents.x + b.extents.y + b.extents.z});
    const float touch = kTouchTolerance * scale;
    const float preference = kAxisPreference * scale;
    bool found = false;
    float best = 0.0f;
    Vector3 bestAxis;
    bool penetrating = ForEachAxis(a, b, [&](const Candidate& c) {
        float overlap = (c.ra + c.rb - std::fabs(c.along)) / c.length;
        if (overlap <= touch) return false;  // a separating axis, or mere contact
        if (!found || overlap < best - preference) {
            found = true;
            best = overlap;
            Vector3 unit = c.length == 1.0f ? c.axis : c.axis / c.length;
            bestAxis = c.along > 0.0f ? -unit : unit;  // b lies along +axis: a leaves the other way
        }
        return true;
    });
    if (!penetrating) return false;
    direction = bestAxis;
    distance = best;
    return true;
}

}  // namespace th
