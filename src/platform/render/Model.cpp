#include "platform/render/Model.h"

#include <algorithm>

#include "platform/math/Matrix4x4.h"

namespace th {

void Model::Build() {
    materialNames.clear();
    for (const ModelPart& p : parts)
        if (std::find(materialNames.begin(), materialNames.end(), p.material) == materialNames.end())
            materialNames.push_back(p.material);
    auto merged = std::make_shared<Mesh>();
    merged->SetName(name);
    std::vector<Mesh::SubMesh> subs;
    for (const std::string& mat : materialNames) {
        Mesh::SubMesh sub{static_cast<uint32_t>(merged->indices.size()), 0};
        for (const ModelPart& p : parts) {
            if (p.material != mat) continue;
            std::shared_ptr<Mesh> part = PrimitiveMesh::Cached(p.geometry);
            Matrix4x4 pose = Matrix4x4::TRS(p.position, Quaternion::Euler(p.rotation), Vector3::one());
            auto base = static_cast<uint32_t>(merged->vertices.size());
            for (size_t i = 0; i < part->vertices.size(); ++i) {
                merged->vertices.push_back(pose.MultiplyPoint3x4(part->vertices[i]));
                merged->normals.push_back(pose.MultiplyVector(part->normals[i]).normalized());
                merged->colors.push_back(part->colors[i]);
                merged->uv.push_back(part->uv[i]);
            }
            for (uint32_t idx : part->indices)
                merged->indices.push_back(base + idx);
            Bounds local;
            for (size_t i = base; i < merged->vertices.size(); ++i) {
                if (i == base) local = Bounds(merged->vertices[i], Vector3::zero());
                local.Encapsulate(merged->vertices[i]);
            }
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
