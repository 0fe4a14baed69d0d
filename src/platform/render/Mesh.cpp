/*
 * Keeps a mesh's derived data and index ranges in step with its public arrays. Callers edit the
 * arrays directly and then call MarkChanged, which refreshes the bounds and bumps the version;
 * recalculating normals or bounds alone leaves the version as it was. Append does this itself
 * after merging.
 */
#include "platform/render/Mesh.h"

namespace th {

// Without sub-meshes the index is ignored and the whole list comes back; otherwise an index out of
// range gives an empty range.
Mesh::SubMesh Mesh::GetSubMesh(int index) const {
    if (subMeshes_.empty()) return {0, static_cast<uint32_t>(indices.size())};
    if (index < 0 || index >= static_cast<int>(subMeshes_.size())) return {};
    return subMeshes_[static_cast<size_t>(index)];
}

void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        bounds_ = Bounds();
        return;
    }
    // Starting from the first vertex keeps the origin out of the box: points from x = 2 to 3 give
    // 2..3, not 0..3.
    Vector3 mn = vertices[0], mx = vertices[0];
    for (const Vector3& v : vertices) {
        mn = Vector3::Min(mn, v);
        mx = Vector3::Max(mx, v);
    }
    bounds_.SetMinMax(mn, mx);
}

void Mesh::RecalculateNormals() {
    // Vertices that no triangle uses keep this upward normal.
    normals.assign(vertices.size(), Vector3::up());
    // Writing the test as i + 2 avoids the unsigned wrap that size() - 2 would have on an empty
    // list, and skips an incomplete last triangle.
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
        // Clockwise front faces, the winding every mesh uses.
        Vector3 n = Vector3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]).normalized();
        normals[a] = normals[b] = normals[c] = n;
    }
}

void Mesh::MarkChanged() {
    RecalculateBounds();
    ++version_;
}

bool Mesh::IsValid() const {
    size_t n = vertices.size();
    if (!normals.empty() && normals.size() != n) return false;
    if (!uv.empty() && uv.size() != n) return false;
    if (!colors.empty() && colors.size() != n) return false;
    if (indices.size() % 3 != 0) return false;
    for (uint32_t i : indices)
        if (i >= n) return false;
    // Widening before the addition keeps a large start plus count from wrapping around in 32 bits
    // and passing the test.
    for (const SubMesh& s : subMeshes_)
        if (static_cast<size_t>(s.indexStart) + s.indexCount > indices.size()) return false;
    return true;
}

void Mesh::Append(const Mesh& other, const Vector3& offset) {
    auto base = static_cast<uint32_t>(vertices.size());
    size_t oldCount = vertices.size();
    for (const Vector3& v : other.vertices)
        vertices.push_back(v + offset);
    // Extends one optional stream to match the vertices, which must already be appended. If both
    // sides are empty it stays empty. Otherwise the side without data is padded: 4 uncoloured
    // vertices plus 3 coloured ones give 4 whites, then the 3 colours.
    auto fill = [&](auto& dst, const auto& src, auto def) {
        if (src.empty() && dst.empty()) return;
        dst.resize(oldCount, def);
        if (src.empty()) {
            dst.resize(vertices.size(), def);
        } else {
            dst.insert(dst.end(), src.begin(), src.end());
        }
    };
    fill(normals, other.normals, Vector3::up());
    fill(uv, other.uv, Vector2::zero());
    fill(colors, other.colors, Color32::white());
    for (uint32_t i : other.indices)
        indices.push_back(base + i);
    // The new indices sit at the end of the list, so growing the last range covers them, provided
    // that range ended at the old end.
    if (!subMeshes_.empty()) subMeshes_.back().indexCount += static_cast<uint32_t>(other.indices.size());
    MarkChanged();
}

}  // namespace th
