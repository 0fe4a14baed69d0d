#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/math/Vector3.h"
#include "platform/render/Mesh.h"
#include "platform/render/PrimitiveMesh.h"

namespace th {

// One primitive of a model: its geometry, its pose in the model and the material it is drawn with.
struct ModelPart {
    std::string name;
    PrimitiveParams geometry;
    Vector3 position;
    Vector3 rotation;  // Euler degrees
    std::string material = "matte";
};

// A piece of furniture (or a room shell) as data: primitive parts, merged into one mesh with one
// sub-mesh per material name, in the order the materials first appear.
struct Model {
    std::string name;
    std::vector<ModelPart> parts;
    bool contactShadow = true;
    std::vector<std::string> materialNames;
    std::shared_ptr<Mesh> mesh;

    // Builds `mesh` and `materialNames` from the parts. The mesh holds exactly its vertices (no spare
    // capacity); the part primitives are built for it and not kept.
    void Build();
};

}  // namespace th
