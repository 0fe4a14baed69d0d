#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Object.h"
#include "platform/math/Bounds.h"
#include "platform/math/Color32.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace th {

// Triangle geometry: one vertex stream per attribute and index lists, one per sub-mesh (a renderer
// draws sub-mesh i with its material i). The renderer re-uploads when `version()` changes.
class Mesh : public Object {
public:
    struct SubMesh {
        uint32_t indexStart = 0;
        uint32_t indexCount = 0;
    };

    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector2> uv;
    std::vector<Color32> colors;  // multiplied with the material colour, 8 bits a channel; empty = white
    std::vector<uint32_t> indices;
    // Local boxes of the solid parts (models fill these); the renderer finds the surface under a
    // contact shadow among them. Empty: the mesh's bounds stand for the whole.
    std::vector<Bounds> partBounds;

    // Sub-meshes over `indices`; when empty the whole index list is one sub-mesh.
    void SetSubMeshes(std::vector<SubMesh> subMeshes) { subMeshes_ = std::move(subMeshes); }
    int subMeshCount() const { return subMeshes_.empty() ? 1 : static_cast<int>(subMeshes_.size()); }
    SubMesh GetSubMesh(int index) const;

    const Bounds& bounds() const { return bounds_; }
    void RecalculateBounds();
    // Flat normals: each triangle's face normal on its three vertices (vertices shared between
    // triangles get the last one written, so flat meshes keep their vertices unshared).
    void RecalculateNormals();
    // Marks a change of the arrays for the renderer; also recalculates the bounds.
    void MarkChanged();
    uint64_t version() const { return version_; }

    int vertexCount() const { return static_cast<int>(vertices.size()); }
    int triangleCount() const { return static_cast<int>(indices.size() / 3); }
    // Vertices, indices and arrays are consistent (sizes agree, indices in range).
    bool IsValid() const;

    // Appends another mesh's geometry, its vertices moved by `offset`, as part of the last sub-mesh.
    void Append(const Mesh& other, const Vector3& offset = Vector3::zero());

private:
    std::vector<SubMesh> subMeshes_;
    Bounds bounds_;
    uint64_t version_ = 1;
};

}  // namespace th
