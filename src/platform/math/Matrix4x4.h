#pragma once

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector4.h"

namespace th {

// 4x4 matrix, column-major storage, column vectors (p' = M * p).
struct Matrix4x4 {
    float e[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    float& operator()(int row, int col) { return e[col * 4 + row]; }
    float operator()(int row, int col) const { return e[col * 4 + row]; }

    static Matrix4x4 identity() { return {}; }
    static Matrix4x4 zero();
    static Matrix4x4 Translate(Vector3 t);
    static Matrix4x4 Rotate(Quaternion q);
    static Matrix4x4 Scale(Vector3 s);
    static Matrix4x4 TRS(Vector3 t, Quaternion r, Vector3 s);
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
    static Matrix4x4 Perspective(float fovDeg, float aspect, float zNear, float zFar);
    // View matrix of a camera at eye looking along forward (camera looks down -z in view space).
    static Matrix4x4 LookAt(Vector3 eye, Vector3 target, Vector3 up);

    Matrix4x4 inverse() const;
    Matrix4x4 transpose() const;
    Vector4 GetColumn(int c) const { return {e[c * 4], e[c * 4 + 1], e[c * 4 + 2], e[c * 4 + 3]}; }
    Vector4 GetRow(int r) const { return {e[r], e[4 + r], e[8 + r], e[12 + r]}; }
    void SetColumn(int c, Vector4 v);

    Vector3 MultiplyPoint(Vector3 p) const;     // with perspective divide
    Vector3 MultiplyPoint3x4(Vector3 p) const;  // affine
    Vector3 MultiplyVector(Vector3 v) const;
    Vector4 operator*(Vector4 v) const;
};

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
bool operator==(const Matrix4x4& a, const Matrix4x4& b);

}  // namespace th
