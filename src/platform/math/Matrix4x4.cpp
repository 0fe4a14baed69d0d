/*
 * Builds, combines, inverts and applies 4x4 transforms. The builders start from the identity that
 * a new matrix holds, except where a projection needs zeros, and fill in only the entries that
 * differ. Products compose right to left, so the rightmost matrix reaches a point first. The
 * projection and view builders share one convention: the camera looks down -z and visible depth
 * ends up in -1..1.
 */
#include "platform/math/Matrix4x4.h"

#include <cmath>

namespace th {

// A default-constructed matrix is the identity, so its ones have to be cleared.
Matrix4x4 Matrix4x4::zero() {
    Matrix4x4 m;
    for (float& v : m.e)
        v = 0.0f;
    return m;
}

Matrix4x4 Matrix4x4::Translate(Vector3 t) {
    Matrix4x4 m;
    m(0, 3) = t.x;
    m(1, 3) = t.y;
    m(2, 3) = t.z;
    return m;
}

// Expands a quaternion into a 3x3 rotation and expects unit length, since nothing is normalised
// here. For 90 degrees about z, z and w are both about 0.7071, so zz and wz are 1; column 0
// becomes (0, 1, 0) and the x axis turns onto y.
Matrix4x4 Matrix4x4::Rotate(Quaternion q) {
    float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
    float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
    float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
    float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
    Matrix4x4 m;
    m(0, 0) = 1.0f - (yy + zz);
    m(1, 0) = xy + wz;
    m(2, 0) = xz - wy;
    m(0, 1) = xy - wz;
    m(1, 1) = 1.0f - (xx + zz);
    m(2, 1) = yz + wx;
    m(0, 2) = xz + wy;
    m(1, 2) = yz - wx;
    m(2, 2) = 1.0f - (xx + yy);
    return m;
}

Matrix4x4 Matrix4x4::Scale(Vector3 s) {
    Matrix4x4 m;
    m(0, 0) = s.x;
    m(1, 1) = s.y;
    m(2, 2) = s.z;
    return m;
}

Matrix4x4 Matrix4x4::TRS(Vector3 t, Quaternion r, Vector3 s) {
    Matrix4x4 m = Rotate(r);
    // Scaling the rotation's columns equals Translate * Rotate * Scale without two full products:
    // a point is scaled first, then rotated, then moved.
    for (int row = 0; row < 3; ++row) {
        m(row, 0) *= s.x;
        m(row, 1) *= s.y;
        m(row, 2) *= s.z;
    }
    m(0, 3) = t.x;
    m(1, 3) = t.y;
    m(2, 3) = t.z;
    return m;
}

// Maps the box to -1..1 on each axis. zNear and zFar are distances along -z, so z = -zNear gives
// -1 and z = -zFar gives 1. Each pair of bounds must differ, as their differences are divisors.
Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
    Matrix4x4 m;
    m(0, 0) = 2.0f / (right - left);
    m(1, 1) = 2.0f / (top - bottom);
    m(2, 2) = -2.0f / (zFar - zNear);
    m(0, 3) = -(right + left) / (right - left);
    m(1, 3) = -(top + bottom) / (top - bottom);
    m(2, 3) = -(zFar + zNear) / (zFar - zNear);
    return m;
}

Matrix4x4 Matrix4x4::Perspective(float fovDeg, float aspect, float zNear, float zFar) {
    float f = 1.0f / std::tan(fovDeg * Mathf::Deg2Rad * 0.5f);
    // The bottom right entry must be 0 here, so the identity will not do as a start.
    Matrix4x4 m = zero();
    m(0, 0) = f / aspect;
    m(1, 1) = f;
    m(2, 2) = (zFar + zNear) / (zNear - zFar);
    m(2, 3) = 2.0f * zFar * zNear / (zNear - zFar);
    // Copies -z into w, so the later divide by w shrinks distant points; z = -zNear ends at -1 and
    // z = -zFar at 1.
    m(3, 2) = -1.0f;
    return m;
}

Matrix4x4 Matrix4x4::LookAt(Vector3 eye, Vector3 target, Vector3 up) {
    Vector3 f = (target - eye).normalized();
    // The up vector must not be parallel to the view direction, or this cross product vanishes and
    // leaves no right axis.
    Vector3 r = Vector3::Cross(up, f).normalized();
    Vector3 u = Vector3::Cross(f, r);
    // Camera space: x right, y up, looking down -z.
    Matrix4x4 m;
    m(0, 0) = r.x;
    m(0, 1) = r.y;
    m(0, 2) = r.z;
    m(1, 0) = u.x;
    m(1, 1) = u.y;
    m(1, 2) = u.z;
    m(2, 0) = -f.x;
    m(2, 1) = -f.y;
    m(2, 2) = -f.z;
    // The translation is the eye measured along each row and negated, which sends the eye to the
    // origin. The third row is already -f, so its term comes out positive.
    m(0, 3) = -Vector3::Dot(r, eye);
    m(1, 3) = -Vector3::Dot(u, eye);
    m(2, 3) = Vector3::Dot(f, eye);
    return m;
}

Matrix4x4 Matrix4x4::transpose() const {
    Matrix4x4 t;
    // Reads from this matrix and writes to another, so no entry is overwritten before it is used.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            t(r, c) = (*this)(c, r);
    return t;
}

// Divides the adjugate (the transposed cofactors) by the determinant, which works for projections
// as well as affine matrices. For Scale(2, 4, 5), inv[0] is 4 * 5 = 20 and the determinant is 40,
// giving 0.5.
Matrix4x4 Matrix4x4::inverse() const {
    const float* m = e;
    float inv[16];
    inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] +
             m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
    inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] -
             m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
    inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] +
             m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
    inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] -
              m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
    inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] -
             m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
    inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] +
             m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
    inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] -
             m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
    inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] +
              m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
    inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] +
             m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
    inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] -
             m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
    inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] +
              m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
    inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] -
              m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
    inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] -
             m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
    inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] +
             m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
    inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] -
              m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
    inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] +
              m[8] * m[1] * m[6] - m[8] * m[2] * m[5];
    // Reuses the cofactors already computed for the first stored column.
    float det = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
    // Only an exactly zero determinant counts as singular; the zero matrix is then the caller's
    // sign that no inverse exists.
    if (det == 0.0f) return zero();
    Matrix4x4 r;
    float invDet = 1.0f / det;
    for (int i = 0; i < 16; ++i)
        r.e[i] = inv[i] * invDet;
    return r;
}

// Storage is column-major, so a column is four consecutive floats; c must be 0..3.
void Matrix4x4::SetColumn(int c, Vector4 v) {
    e[c * 4] = v.x;
    e[c * 4 + 1] = v.y;
    e[c * 4 + 2] = v.z;
    e[c * 4 + 3] = v.w;
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    const Matrix4x4& m = *this;
    Vector3 r(m(0, 0) * p.x + m(0, 1) * p.y + m(0, 2) * p.z + m(0, 3),
              m(1, 0) * p.x + m(1, 1) * p.y + m(1, 2) * p.z + m(1, 3),
              m(2, 0) * p.x + m(2, 1) * p.y + m(2, 2) * p.z + m(2, 3));
    float w = m(3, 0) * p.x + m(3, 1) * p.y + m(3, 2) * p.z + m(3, 3);
    // When w is 0 the point has no finite position, and the undivided value is returned.
    return w != 0.0f ? r / w : r;
}

// Ignores the bottom row, so it agrees with MultiplyPoint only when that row is (0, 0, 0, 1).
Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
    const Matrix4x4& m = *this;
    return {m(0, 0) * p.x + m(0, 1) * p.y + m(0, 2) * p.z + m(0, 3),
            m(1, 0) * p.x + m(1, 1) * p.y + m(1, 2) * p.z + m(1, 3),
            m(2, 0) * p.x + m(2, 1) * p.y + m(2, 2) * p.z + m(2, 3)};
}

// Leaves out the translation column, as suits directions and offsets. Normals under uneven scale
// need the inverse transpose instead.
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
    const Matrix4x4& m = *this;
    return {m(0, 0) * v.x + m(0, 1) * v.y + m(0, 2) * v.z, m(1, 0) * v.x + m(1, 1) * v.y + m(1, 2) * v.z,
            m(2, 0) * v.x + m(2, 1) * v.y + m(2, 2) * v.z};
}

Vector4 Matrix4x4::operator*(Vector4 v) const {
    Vector4 r;
    for (int row = 0; row < 4; ++row) {
        // Keeps w in the result and does not divide by it.
        r[row] =
            (*this)(row, 0) * v.x + (*this)(row, 1) * v.y + (*this)(row, 2) * v.z + (*this)(row, 3) * v.w;
    }
    return r;
}

// With column vectors, a * b applies b first and then a.
Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    Matrix4x4 r = Matrix4x4::zero();
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float s = 0.0f;
            for (int k = 0; k < 4; ++k)
                s += a(row, k) * b(k, c);
            r(row, c) = s;
        }
    return r;
}

bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
    // Compares exactly, unlike the tolerant equality of the vector and quaternion types, so two
    // routes to the same transform may differ by rounding.
    for (int i = 0; i < 16; ++i)
        if (a.e[i] != b.e[i]) return false;
    return true;
}

}  // namespace th
