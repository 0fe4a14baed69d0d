/*
 * Implements rotations as quaternions: building them from angles, axes or directions, blending
 * between them, and reading angles back. Rotating a vector and composing assume unit length, so
 * the blends and direction builders normalise their results. Since q and -q are the same rotation,
 * the blends and Angle first settle the sign to follow the shorter way.
 */
#include "platform/math/Quaternion.h"

#include <cmath>

namespace th {

namespace {

// fmod keeps the sign of its input, so -90 stays -90 and needs a full turn added to become 270.
float WrapDegrees(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0.0f) r += 360.0f;
    // A tiny negative angle plus 360 can round to exactly 360, which must become 0 to keep the
    // range half-open.
    if (r >= 360.0f) r -= 360.0f;
    return r;
}

}  // namespace

// The product applies b first and then a; the order matters.
Quaternion operator*(Quaternion a, Quaternion b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// Applies the same matrix as Matrix4x4::Rotate without building one, and expects a unit
// quaternion.
Vector3 operator*(Quaternion q, Vector3 v) {
    float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
    float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
    float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
    float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
    return {(1.0f - (yy + zz)) * v.x + (xy - wz) * v.y + (xz + wy) * v.z,
            (xy + wz) * v.x + (1.0f - (xx + zz)) * v.y + (yz - wx) * v.z,
            (xz - wy) * v.x + (yz + wx) * v.y + (1.0f - (xx + yy)) * v.z};
}

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
    // A quaternion stores the sine and cosine of half the rotation angle.
    float hx = xDeg * Mathf::Deg2Rad * 0.5f;
    float hy = yDeg * Mathf::Deg2Rad * 0.5f;
    float hz = zDeg * Mathf::Deg2Rad * 0.5f;
    Quaternion qx(std::sin(hx), 0.0f, 0.0f, std::cos(hx));
    Quaternion qy(0.0f, std::sin(hy), 0.0f, std::cos(hy));
    Quaternion qz(0.0f, 0.0f, std::sin(hz), std::cos(hz));
    return qy * qx * qz;
}

Quaternion Quaternion::AngleAxis(float angleDeg, Vector3 axis) {
    Vector3 n = axis.normalized();
    // An axis without a direction defines no rotation.
    if (n.sqrMagnitude() == 0.0f) return identity();
    float h = angleDeg * Mathf::Deg2Rad * 0.5f;
    float s = std::sin(h);
    return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

Quaternion Quaternion::Normalize(Quaternion q) {
    float m = std::sqrt(Dot(q, q));
    // Too short to divide by, so it falls back to no rotation.
    if (m < Mathf::Epsilon) return identity();
    return {q.x / m, q.y / m, q.z / m, q.w / m};
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    // The absolute value treats q and -q as equal, and the cap keeps rounding from pushing acos
    // out of its domain. Angles under about 0.16 degrees read as 0.
    float dot = std::fmin(std::fabs(Dot(a, b)), 1.0f);
    return dot > 0.999999f ? 0.0f : std::acos(dot) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::LerpUnclamped(Quaternion a, Quaternion b, float t) {
    // Flipping b when the dot product is negative blends along the shorter arc.
    float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
    Quaternion r(a.x + (sign * b.x - a.x) * t, a.y + (sign * b.y - a.y) * t, a.z + (sign * b.z - a.z) * t,
                 a.w + (sign * b.w - a.w) * t);
    // A straight blend cuts inside the unit sphere: halfway between rotations 90 degrees apart the
    // length is about 0.92.
    return Normalize(r);
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    float cosTheta = Dot(a, b);
    if (cosTheta < 0.0f) {
        b = {-b.x, -b.y, -b.z, -b.w};
        cosTheta = -cosTheta;
    }
    // Nearly equal rotations make sinTheta tend to 0, and the weights below divide by it; a
    // straight blend is close enough there.
    if (cosTheta > 0.9995f) return LerpUnclamped(a, b, t);
    float theta = std::acos(Mathf::Clamp(cosTheta, -1.0f, 1.0f));
    float sinTheta = std::sin(theta);
    // The weights give constant turning speed: t = 0 yields 1 and 0, and t = 0.5 with theta at 60
    // degrees yields about 0.577 each.
    float wa = std::sin((1.0f - t) * theta) / sinTheta;
    float wb = std::sin(t * theta) / sinTheta;
    return Normalize({a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb});
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta) {
    float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    // With 90 degrees to go and a limit of 30, t is 1/3; the cap at 1 prevents overshoot. A
    // negative limit turns away from the target.
    return SlerpUnclamped(from, to, std::fmin(1.0f, maxDegreesDelta / angle));
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    Vector3 f = forward.normalized();
    if (f.sqrMagnitude() == 0.0f) return identity();
    Vector3 r = Vector3::Cross(up, f).normalized();
    // With up parallel to forward no right axis exists, so the roll is left to the shortest turn
    // from the forward axis.
    if (r.sqrMagnitude() == 0.0f) return FromToRotation(Vector3::forward(), f);
    Vector3 u = Vector3::Cross(f, r);
    // Rotation matrix with columns r, u, f.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quaternion q;
    // Each branch solves first for a component that is not close to zero, with s four times that
    // component, so the divisions stay accurate. A half turn about y has the diagonal (-1, 1, -1):
    // the trace is -1, m11 wins, s is 4 and y becomes 1.
    if (trace > 0.0f) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return Normalize(q);
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    Vector3 a = from.normalized();
    Vector3 b = to.normalized();
    float d = Vector3::Dot(a, b);
    if (d >= 1.0f - 1e-6f) return identity();
    // Opposite directions leave the cross product without an axis, so a half turn about any
    // perpendicular serves. Crossing with right fails when a lies along x, hence the second try
    // with up.
    if (d <= -1.0f + 1e-6f) {
        Vector3 axis = Vector3::Cross(Vector3::right(), a);
        if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up(), a);
        return AngleAxis(180.0f, axis);
    }
    Vector3 c = Vector3::Cross(a, b);
    // The cross product has length sin and 1 + d is 1 + cos, whose ratio is the tangent of the
    // half angle, so normalising gives the rotation without trigonometry. At 90 degrees both are 1
    // and become about 0.7071.
    return Normalize({c.x, c.y, c.z, 1.0f + d});
}

Vector3 Quaternion::eulerAngles() const {
    const Quaternion q = Normalize(*this);
    // With q = qy * qx * qz, the sums and differences of the components split into half-angle pairs:
    //   w + x = k+ cos(hy - hz), y - z = k+ sin(hy - hz), w - x = k- cos(hy + hz), y + z = k- sin(hy + hz)
    // where k+ = cos hx + sin hx and k- = cos hx - sin hx (h = half angle). Every angle then comes from
    // an atan2 of sums of the components themselves, never from an arcsine or from matrix entries
    // that cancel near the poles.
    const float plusCos = q.w + q.x, plusSin = q.y - q.z;
    const float minusCos = q.w - q.x, minusSin = q.y + q.z;
    const float kPlusSq = plusCos * plusCos + plusSin * plusSin;       // 1 + sin x
    const float kMinusSq = minusCos * minusCos + minusSin * minusSin;  // 1 - sin x
    // Within about 0.06 degrees of looking straight up or down the roll is folded into the yaw.
    constexpr float kPole = 5e-7f;
    float ex, ey, ez;
    // Looking along a pole fixes only one combination of yaw and roll: their difference at +90,
    // their sum at -90. Yaw 50 with roll 20 comes back as yaw 30 at the first and 70 at the
    // second.
    if (kMinusSq <= kPole) {
        ex = Mathf::PI * 0.5f;
        ey = 2.0f * std::atan2(plusSin, plusCos);
        ez = 0.0f;
    } else if (kPlusSq <= kPole) {
        ex = -Mathf::PI * 0.5f;
        ey = 2.0f * std::atan2(minusSin, minusCos);
        ez = 0.0f;
    } else {
        // sin x = 2 (wx - yz), cos x = k+ k-
        ex = std::atan2(2.0f * (q.w * q.x - q.y * q.z), std::sqrt(kPlusSq) * std::sqrt(kMinusSq));
        const float halfSum = std::atan2(minusSin, minusCos);  // (yaw + roll) / 2
        const float halfDiff = std::atan2(plusSin, plusCos);   // (yaw - roll) / 2
        // Half sum 35 and half difference 15 give yaw 50 and roll 20.
        ey = halfSum + halfDiff;
        ez = halfSum - halfDiff;
    }
    return {WrapDegrees(ex * Mathf::Rad2Deg), WrapDegrees(ey * Mathf::Rad2Deg),
            WrapDegrees(ez * Mathf::Rad2Deg)};
}

void Quaternion::ToAngleAxis(float& angleDeg, Vector3& axis) const {
    Quaternion q = Normalize(*this);
    float cw = Mathf::Clamp(q.w, -1.0f, 1.0f);
    // The angle runs from 0 to 360, since a negative w gives more than 180.
    angleDeg = 2.0f * std::acos(cw) * Mathf::Rad2Deg;
    float s = std::sqrt(1.0f - cw * cw);
    // Without a measurable turn every axis fits, so right stands in and the division by s is
    // avoided.
    axis = s < 1e-6f ? Vector3::right() : Vector3(q.x / s, q.y / s, q.z / s);
}

}  // namespace th
