/*
 * Merges a model's primitive parts into a single mesh. Build lists the materials, then builds the
 * distinct primitives and counts their sizes, and last writes the posed parts out one material at
 * a time, so that each material's indices form one unbroken sub-mesh range.
 */
#include "platform/render/Model.h"

#include <algorithm>
#include <map>

#include "platform/math/Matrix4x4.h"

namespace th {

// Can be run again after the parts change: it replaces the mesh and the material list. Parts using
// wood, metal, wood give the materials wood, metal; sub-mesh 0 holds parts 0 and 2, sub-mesh 1
// holds part 1.
void Model::Build() {
    materialNames.clear();
    for (const ModelPart& p : parts)
        if (std::find(materialNames.begin(), materialNames.end(), p.material) == materialNames.end())
            materialNames.push_back(p.material);
    // Each distinct primitive is built once for this model (mirrored legs share theirs) and let go
    // when the merged mesh is done: only the merged mesh stays in memory.
    std::map<std::string, std::shared_ptr<Mesh>> shapes;
    // Plain pointers, one per part; the meshes stay alive because `shapes` owns them until Build
    // returns.
    std::vector<const Mesh*> partMeshes;
    partMeshes.reserve(parts.size());
    size_t vertexCount = 0, indexCount = 0;
    for (const ModelPart& p : parts) {
        std::shared_ptr<Mesh>& shape = shapes[p.geometry.Key()];
        if (!shape) shape = PrimitiveMesh::Build(p.geometry);
        partMeshes.push_back(shape.get());
        vertexCount += shape->vertices.size();
        indexCount += shape->indices.size();
    }
    auto merged = std::make_shared<Mesh>();
    merged->SetName(name);
    merged->vertices.reserve(vertexCount);
    merged->normals.reserve(vertexCount);
    merged->colors.reserve(vertexCount);
    merged->uv.reserve(vertexCount);
    merged->indices.reserve(indexCount);
    merged->partBounds.reserve(parts.size());
    std::vector<Mesh::SubMesh> subs;
    subs.reserve(materialNames.size());
    for (const std::string& mat : materialNames) {
        Mesh::SubMesh sub{static_cast<uint32_t>(merged->indices.size()), 0};
        for (size_t n = 0; n < parts.size(); ++n) {
            const ModelPart& p = parts[n];
            if (p.material != mat) continue;
            const Mesh& part = *partMeshes[n];
            // The scale is one, so the same matrix can turn the normals without distorting them.
            Matrix4x4 pose = Matrix4x4::TRS(p.position, Quaternion::Euler(p.rotation), Vector3::one());
            // Part indices count from zero, so they are shifted by the vertices already merged:
            // after a 24-vertex part, index 3 of the next becomes 27.
            auto base = static_cast<uint32_t>(merged->vertices.size());
            // Reads normals, colours and uv by vertex index, so a primitive must supply all three
            // for each vertex.
            for (size_t i = 0; i < part.vertices.size(); ++i) {
                merged->vertices.push_back(pose.MultiplyPoint3x4(part.vertices[i]));
                merged->normals.push_back(pose.MultiplyVector(part.normals[i]).normalized());
                merged->colors.push_back(part.colors[i]);
                merged->uv.push_back(part.uv[i]);
            }
            for (uint32_t idx : part.indices)
                merged->indices.push_back(base + idx);
            Bounds local;
            for (size_t i = base; i < merged->vertices.size(); ++i) {
                // The first vertex sets the starting box, so the default box's position can't
                // stretch the result.
                if (i == base) local = Bounds(merged->vertices[i], Vector3::zero());
                local.Encapsulate(merged->vertices[i]);
            }
            // The boxes follow the order of merging, by material, which can differ from the order
            // of `parts`.
            merged->partBounds.push_back(local);
        }
        sub.indexCount = static_cast<uint32_t>(merged->indices.size()) - sub.indexStart;
        subs.push_back(sub);
    }
    merged->SetSubMeshes(std::move(subs));
    merged->MarkChanged();
    mesh = std::move(merged);
}

}  // namespace th
