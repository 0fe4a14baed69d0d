/*
 * Finds the mesh through the object's MeshFilter on every call, so a swapped mesh is picked up at
 * once, and derives the world bounds from it.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/core/GameObject.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/RenderMath.h"

namespace th {

const Mesh* MeshRenderer::mesh() const {
    const MeshFilter* filter = GetComponent<MeshFilter>();
    return filter ? filter->sharedMesh.get() : nullptr;
}

Bounds MeshRenderer::bounds() const {
    const Mesh* m = mesh();
    // With nothing to draw, the bounds shrink to a point at the object's position.
    if (!m) return Bounds(transform()->position(), Vector3::zero());
    return RenderMath::TransformBounds(transform()->localToWorldMatrix(), m->bounds());
}

}  // namespace th
