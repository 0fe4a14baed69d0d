#pragma once

#include "platform/render/Renderer.h"

namespace th {

class Mesh;

// Draws the mesh of the object's MeshFilter, sub-mesh i with material i.
class MeshRenderer : public Renderer {
public:
    // The mesh to draw (from the MeshFilter), or null.
    const Mesh* mesh() const;
    Bounds bounds() const override;
};

}  // namespace th
