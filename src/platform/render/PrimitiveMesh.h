#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/render/Mesh.h"

namespace th {

enum class PrimitiveShape { Box, RoundedBox, Cylinder, Sphere, Cone, Wedge, Plane };

// The shape vocabulary furniture is built from. Every shape is centred on the origin, fits `size`
// (the plane lies flat at y = 0 facing up; the wedge slopes down from its top back edge towards -z),
// and is flat shaded: each face has its own vertices and normal, coloured with `color`.
struct PrimitiveParams {
    PrimitiveShape shape = PrimitiveShape::Box;
    Vector3 size = Vector3::one();
    float radius = 0.08f;          // rounded box corner radius (clamped to half the smallest side)
    int segments = 0;              // around cylinders, cones and spheres; 0 = a sensible low-poly default
    Color color = Color::white();  // kept in the mesh at 8 bits a channel

    // Text identifying the geometry, for caching.
    std::string Key() const;
};

class PrimitiveMesh {
public:
    // A new mesh holding exactly its vertices (no spare capacity).
    static std::shared_ptr<Mesh> Build(const PrimitiveParams& params);
    // Built once per key and shared, for primitives drawn as they are; models build their parts
    // with `Build` and keep only the merged mesh.
    static std::shared_ptr<Mesh> Cached(const PrimitiveParams& params);
    static bool ParseShape(std::string_view name, PrimitiveShape& out);
    static void ClearCache();
    // How many primitives the cache holds.
    static size_t cachedCount();
};

}  // namespace th
