#include "platform/render/PrimitiveMesh.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <sstream>
#include <vector>

namespace th {

namespace {

// Collects flat faces of a convex shape centred on the origin; winding follows our meshes'
// clockwise-front convention, fixed per face from the outward direction.
class FlatBuilder {
public:
    // `triangles`: how many triangles the shape has at most (degenerate ones are left out).
    FlatBuilder(Color color, size_t triangles) : color_(color) {
        mesh_->vertices.reserve(triangles * 3);
        mesh_->normals.reserve(triangles * 3);
        mesh_->colors.reserve(triangles * 3);
        mesh_->uv.reserve(triangles * 3);
        mesh_->indices.reserve(triangles * 3);
    }

    void Triangle(Vector3 a, Vector3 b, Vector3 c, Vector3 outward) {
        Vector3 n = Vector3::Cross(b - a, c - a);
        if (n.sqrMagnitude() < 1e-14f) return;  // degenerate (cone tips, zero radii)
        if (Vector3::Dot(n, outward) < 0.0f) {
            std::swap(b, c);
            n = -n;
        }
        n.Normalize();
        auto base = static_cast<uint32_t>(mesh_->vertices.size());
        for (Vector3 p : {a, b, c}) {
            mesh_->vertices.push_back(p);
            mesh_->normals.push_back(n);
            mesh_->colors.push_back(color_);
            mesh_->uv.emplace_back(p.x + p.z, p.y);
        }
        mesh_->indices.insert(mesh_->indices.end(), {base, base + 1, base + 2});
    }
    // A quad (corners in order around it) as two triangles, outward from the origin.
    void Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d) {
        Vector3 centre = (a + b + c + d) * 0.25f;
        Triangle(a, b, c, centre);
        Triangle(a, c, d, centre);
    }
    void QuadFacing(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 outward) {
        Triangle(a, b, c, outward);
        Triangle(a, c, d, outward);
    }
    std::shared_ptr<Mesh> Finish() {
        // Shapes that drop degenerate triangles (cone tips) hand back what they did not use.
        mesh_->vertices.shrink_to_fit();
        mesh_->normals.shrink_to_fit();
        mesh_->colors.shrink_to_fit();
        mesh_->uv.shrink_to_fit();
        mesh_->indices.shrink_to_fit();
        mesh_->MarkChanged();
        return std::move(mesh_);
    }

private:
    Color32 color_;
    std::shared_ptr<Mesh> mesh_ = std::make_shared<Mesh>();
};

// A rounded box: the surface of the box mapped onto an inner box grown by the radius. The grid
// lines sit at the flat faces' edges and at a bevel step between, so each edge has four facets.
std::shared_ptr<Mesh> RoundedBox(Vector3 size, float radius, Color color) {
    Vector3 h = size * 0.5f;
    float r = std::clamp(radius, 0.0f, std::min({h.x, h.y, h.z}));
    Vector3 a = h - Vector3(r, r, r);
    bool sharp = r <= 1e-5f;
    // Six faces of two triangles, or of a 5 x 5 grid of quads with the bevels.
    FlatBuilder fb(color, sharp ? 12 : 6 * 25 * 2);
    if (sharp) {
        Vector3 c[8];
        for (int i = 0; i < 8; ++i)
            c[i] = {(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z};
        fb.Quad(c[0], c[1], c[3], c[2]);  // -z
        fb.Quad(c[4], c[5], c[7], c[6]);  // +z
        fb.Quad(c[0], c[1], c[5], c[4]);  // -y
        fb.Quad(c[2], c[3], c[7], c[6]);  // +y
        fb.Quad(c[0], c[2], c[6], c[4]);  // -x
        fb.Quad(c[1], c[3], c[7], c[5]);  // +x
        return fb.Finish();
    }
    const float t = std::tan(22.5f * Mathf::Deg2Rad);
    auto values = [&](float ha, float aa) {
        float step = (ha - aa) * t;
        return std::vector<float>{-ha, -aa - step, -aa, aa, aa + step, ha};
    };
    std::vector<float> vx = values(h.x, a.x), vy = values(h.y, a.y), vz = values(h.z, a.z);
    auto map = [&](Vector3 q) {
        Vector3 inner(std::clamp(q.x, -a.x, a.x), std::clamp(q.y, -a.y, a.y), std::clamp(q.z, -a.z, a.z));
        return inner + (q - inner).normalized() * r;
    };
    // Each face: the two in-plane axes' values, the fixed axis at +-h.
    for (int axis = 0; axis < 3; ++axis) {
        int u = (axis + 1) % 3, v = (axis + 2) % 3;
        const std::vector<float>* vals[3] = {&vx, &vy, &vz};
        for (float sign : {-1.0f, 1.0f}) {
            for (size_t i = 0; i + 1 < vals[u]->size(); ++i) {
                for (size_t j = 0; j + 1 < vals[v]->size(); ++j) {
                    Vector3 q[4];
                    float us[4] = {(*vals[u])[i], (*vals[u])[i + 1], (*vals[u])[i + 1], (*vals[u])[i]};
                    float vs[4] = {(*vals[v])[j], (*vals[v])[j], (*vals[v])[j + 1], (*vals[v])[j + 1]};
                    for (int k = 0; k < 4; ++k) {
                        q[k][axis] = sign * h[axis];
                        q[k][u] = us[k];
                        q[k][v] = vs[k];
                        q[k] = map(q[k]);
                    }
                    fb.Quad(q[0], q[1], q[2], q[3]);
                }
            }
        }
    }
    return fb.Finish();
}

// Around the y axis: radii at the bottom and the top (a cone has top radius 0), unit height.
std::shared_ptr<Mesh> Lathe(int segments, float bottomRadius, float topRadius, Color color) {
    FlatBuilder fb(color, static_cast<size_t>(segments) * 4);
    const float y0 = -0.5f, y1 = 0.5f;
    for (int i = 0; i < segments; ++i) {
        float a0 = static_cast<float>(i) / static_cast<float>(segments) * 2.0f * Mathf::PI;
        float a1 = static_cast<float>(i + 1) / static_cast<float>(segments) * 2.0f * Mathf::PI;
        Vector3 d0(std::cos(a0), 0, std::sin(a0)), d1(std::cos(a1), 0, std::sin(a1));
        Vector3 b0 = d0 * bottomRadius + Vector3(0, y0, 0), b1 = d1 * bottomRadius + Vector3(0, y0, 0);
        Vector3 t0 = d0 * topRadius + Vector3(0, y1, 0), t1 = d1 * topRadius + Vector3(0, y1, 0);
        Vector3 out = (d0 + d1) * 0.5f;
        fb.Triangle(b0, b1, t1, out);
        fb.Triangle(b0, t1, t0, out);
        fb.Triangle({0, y0, 0}, b0, b1, Vector3::down());
        fb.Triangle({0, y1, 0}, t0, t1, Vector3::up());
    }
    return fb.Finish();
}

std::shared_ptr<Mesh> Sphere(int segments, Color color) {
    int rings = std::max(3, segments / 2);
    FlatBuilder fb(color, static_cast<size_t>(rings) * static_cast<size_t>(segments) * 2);
    auto point = [&](int ring, int seg) {
        float theta = static_cast<float>(ring) / static_cast<float>(rings) * Mathf::PI;
        float phi = static_cast<float>(seg) / static_cast<float>(segments) * 2.0f * Mathf::PI;
        return Vector3(std::sin(theta) * std::cos(phi), -std::cos(theta), std::sin(theta) * std::sin(phi)) *
               0.5f;
    };
    for (int ring = 0; ring < rings; ++ring)
        for (int seg = 0; seg < segments; ++seg)
            fb.Quad(point(ring, seg), point(ring, seg + 1), point(ring + 1, seg + 1), point(ring + 1, seg));
    return fb.Finish();
}

std::shared_ptr<Mesh> Wedge(Color color) {
    FlatBuilder fb(color, 8);
    // Cross-section in y-z: full at the bottom, the top edge along the back (+z).
    Vector3 bl(-0.5f, -0.5f, -0.5f), br(0.5f, -0.5f, -0.5f), blb(-0.5f, -0.5f, 0.5f), brb(0.5f, -0.5f, 0.5f);
    Vector3 tl(-0.5f, 0.5f, 0.5f), tr(0.5f, 0.5f, 0.5f);
    Vector3 centre(0, -1.0f / 6.0f, 1.0f / 6.0f);
    auto face = [&](Vector3 a, Vector3 b, Vector3 c, Vector3 d) {
        Vector3 mid = (a + b + c + d) * 0.25f - centre;
        fb.QuadFacing(a, b, c, d, mid);
    };
    face(bl, br, brb, blb);  // bottom
    face(blb, brb, tr, tl);  // back
    face(bl, br, tr, tl);    // slope
    fb.Triangle(bl, blb, tl, Vector3::left());
    fb.Triangle(br, brb, tr, Vector3::right());
    return fb.Finish();
}

std::shared_ptr<Mesh> Plane(Color color) {
    FlatBuilder fb(color, 2);
    fb.QuadFacing({-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}, Vector3::up());
    return fb.Finish();
}

// Moves and scales the mesh so its bounds are exactly `s` around the origin (faceted round shapes
// fall short of their circle's extents otherwise), then gives every face its new normal.
void ScaleFlat(Mesh& m, Vector3 s) {
    m.RecalculateBounds();
    Vector3 centre = m.bounds().center, size = m.bounds().size();
    auto fit = [](float target, float actual) { return actual > 1e-6f ? target / actual : 0.0f; };
    Vector3 k(fit(s.x, size.x), fit(s.y, size.y), fit(s.z, size.z));
    for (Vector3& v : m.vertices)
        v = Vector3::Scale(v - centre, k);
    // Scaling bends normals; flat faces just take their new face normals.
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        Vector3 a = m.vertices[m.indices[i]], b = m.vertices[m.indices[i + 1]],
                c = m.vertices[m.indices[i + 2]];
        Vector3 n = Vector3::Cross(b - a, c - a).normalized();
        m.normals[m.indices[i]] = m.normals[m.indices[i + 1]] = m.normals[m.indices[i + 2]] = n;
    }
    m.MarkChanged();
}

}  // namespace

std::string PrimitiveParams::Key() const {
    std::ostringstream out;
    out << static_cast<int>(shape) << ':' << size.x << ',' << size.y << ',' << size.z << ':' << radius << ':'
        << segments << ':' << color.r << ',' << color.g << ',' << color.b << ',' << color.a;
    return out.str();
}

bool PrimitiveMesh::ParseShape(std::string_view name, PrimitiveShape& out) {
    static const std::pair<std::string_view, PrimitiveShape> kNames[] = {
        {"box", PrimitiveShape::Box},
        {"roundedBox", PrimitiveShape::RoundedBox},
        {"rounded_box", PrimitiveShape::RoundedBox},
        {"cylinder", PrimitiveShape::Cylinder},
        {"sphere", PrimitiveShape::Sphere},
        {"cone", PrimitiveShape::Cone},
        {"wedge", PrimitiveShape::Wedge},
        {"plane", PrimitiveShape::Plane},
    };
    for (const auto& [n, s] : kNames) {
        if (n == name) {
            out = s;
            return true;
        }
    }
    return false;
}

std::shared_ptr<Mesh> PrimitiveMesh::Build(const PrimitiveParams& p) {
    Vector3 size(std::fabs(p.size.x), std::fabs(p.size.y), std::fabs(p.size.z));
    std::shared_ptr<Mesh> m;
    switch (p.shape) {
        case PrimitiveShape::Box:
            return RoundedBox(size, 0.0f, p.color);
        case PrimitiveShape::RoundedBox:
            return RoundedBox(size, p.radius, p.color);
        case PrimitiveShape::Cylinder:
            m = Lathe(p.segments > 2 ? p.segments : 14, 0.5f, 0.5f, p.color);
            break;
        case PrimitiveShape::Cone:
            m = Lathe(p.segments > 2 ? p.segments : 14, 0.5f, 0.0f, p.color);
            break;
        case PrimitiveShape::Sphere:
            m = Sphere(p.segments > 3 ? p.segments : 12, p.color);
            break;
        case PrimitiveShape::Wedge:
            m = Wedge(p.color);
            break;
        case PrimitiveShape::Plane:
            m = Plane(p.color);
            size.y = 0.0f;
            break;
    }
    ScaleFlat(*m, size);
    return m;
}

namespace {
std::mutex g_cacheMutex;
std::map<std::string, std::shared_ptr<Mesh>>& MeshCache() {
    static std::map<std::string, std::shared_ptr<Mesh>> cache;
    return cache;
}
}  // namespace

std::shared_ptr<Mesh> PrimitiveMesh::Cached(const PrimitiveParams& params) {
    std::string key = params.Key();
    std::lock_guard lock(g_cacheMutex);
    auto& cache = MeshCache();
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    auto mesh = Build(params);
    cache.emplace(std::move(key), mesh);
    return mesh;
}

void PrimitiveMesh::ClearCache() {
    std::lock_guard lock(g_cacheMutex);
    MeshCache().clear();
}

size_t PrimitiveMesh::cachedCount() {
    std::lock_guard lock(g_cacheMutex);
    return MeshCache().size();
}

}  // namespace th
