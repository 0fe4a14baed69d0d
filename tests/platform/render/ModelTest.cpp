/*
 * Checks the path from a model description to drawable geometry: primitives are built from
 * parameters, JSON parts are merged into one mesh grouped by material, and library models are
 * instantiated with shared meshes and materials. Two helpers test any mesh for outward flat faces
 * and for arrays without spare capacity. The capacity and cache tests need a cleared primitive
 * cache, as they count what remains after a build. Failures are checked as well, down to the exact
 * error text.
 */
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/log/LogCapture.h"
#include "platform/render/MaterialLibrary.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ModelLibrary.h"
#include "platform/render/PrimitiveMesh.h"
#include "support/EngineFixture.h"

using namespace th;

namespace {

// Every face normal points away from the shape's centre (the shapes are convex) and agrees with the
// clockwise winding.
void ExpectOutwardFlatFaces(const Mesh& m, Vector3 centre) {
    // A failed ASSERT leaves only this helper and the caller carries on. It has to come first,
    // since the loop uses the indices unchecked.
    ASSERT_TRUE(m.IsValid());
    ASSERT_GT(m.triangleCount(), 0);
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        Vector3 a = m.vertices[m.indices[i]], b = m.vertices[m.indices[i + 1]],
                c = m.vertices[m.indices[i + 2]];
        Vector3 n = m.normals[m.indices[i]];
        // The cross product of two edges gives the normal implied by the vertex order, to be
        // compared with the stored one.
        Vector3 wound = Vector3::Cross(b - a, c - a).normalized();
        EXPECT_GT(Vector3::Dot(n, wound), 0.99f) << "triangle " << i / 3;
        // For a convex shape the direction from the centre to a face agrees with that face's
        // normal. The small negative limit allows for rounding.
        EXPECT_GE(Vector3::Dot(n, (a + b + c) / 3.0f - centre), -1e-4f) << "triangle " << i / 3;
        EXPECT_EQ(m.normals[m.indices[i + 1]], n);  // flat: one normal per face
    }
}

class ModelTest : public test::EngineFixture {};

}  // namespace

TEST_F(ModelTest, PrimitivesFitTheirSizeWithOutwardFlatFaces) {
    const PrimitiveShape shapes[] = {PrimitiveShape::Box,      PrimitiveShape::RoundedBox,
                                     PrimitiveShape::Cylinder, PrimitiveShape::Sphere,
                                     PrimitiveShape::Cone,     PrimitiveShape::Wedge};
    for (PrimitiveShape shape : shapes) {
        SCOPED_TRACE(static_cast<int>(shape));
        PrimitiveParams p;
        p.shape = shape;
        p.size = {1.2f, 0.5f, 0.8f};
        p.radius = 0.1f;
        p.color = Color::red();
        auto mesh = PrimitiveMesh::Build(p);
        EXPECT_EQ(mesh->bounds().size(), p.size);
        EXPECT_EQ(mesh->bounds().center, Vector3::zero());
        EXPECT_EQ(mesh->colors.front(), Color::red());
        // The wedge's centroid sits low and to the back; the others are centred.
        Vector3 centre =
            shape == PrimitiveShape::Wedge ? Vector3(0, -0.5f / 6.0f, 0.8f / 6.0f) : Vector3::zero();
        // A right triangle's centroid lies a third of the way in from its square sides, which is
        // 1/2 - 1/3 = 1/6 of the size off the middle. For sizes 0.5 and 0.8 that is about -0.083
        // in y and 0.133 in z.
        ExpectOutwardFlatFaces(*mesh, centre);
    }
    PrimitiveParams plane;
    plane.shape = PrimitiveShape::Plane;
    plane.size = {2, 1, 3};
    auto p = PrimitiveMesh::Build(plane);
    EXPECT_EQ(p->triangleCount(), 2);
    EXPECT_EQ(p->normals[0], Vector3::up());
    // A plane has no thickness: the y size of 1 is ignored and the bounds are 0 high.
    EXPECT_EQ(p->bounds().size(), Vector3(2, 0, 3));
}

TEST_F(ModelTest, ParsesPartsMirrorsAndGroupsByMaterial) {
    std::string error;
    auto model = ModelLibrary::Parse(R"({"name": "stool", "parts": [
        {"shape": "roundedBox", "size": [0.4, 0.05, 0.4], "position": [0, 0.45, 0], "color": "#E3A83B",
         "material": "wood"},
        {"shape": "cylinder", "size": [0.04, 0.42, 0.04], "position": [0.15, 0.21, 0.15], "mirror": "xz",
         "material": "metal", "segments": 6},
        {"shape": "box", "size": [0.3, 0.02, 0.02], "position": [0, 0.2, 0.15], "material": "wood"}]})",
                                     error);
    ASSERT_TRUE(model.has_value()) << error;
    EXPECT_EQ(model->parts.size(), 6u);  // one seat, four legs, one bar
    // Materials are listed once each, in the order the parts first name them, and that order
    // numbers the sub-meshes.
    EXPECT_EQ(model->materialNames, (std::vector<std::string>{"wood", "metal"}));
    const Mesh& mesh = *model->mesh;
    ASSERT_EQ(mesh.subMeshCount(), 2);
    ASSERT_TRUE(mesh.IsValid());
    // Mirrored copies count as parts of their own, so each leg has its own bounds.
    EXPECT_EQ(mesh.partBounds.size(), 6u);
    // The legs stand on the floor under the seat's four corners.
    EXPECT_NEAR(mesh.bounds().min().y, 0.0f, 1e-5f);
    // The seat is centred at 0.45 and 0.05 thick, so its top is at 0.45 + 0.025 = 0.475. The legs
    // run from 0.21 - 0.21 = 0 upwards.
    EXPECT_NEAR(mesh.bounds().max().y, 0.475f, 1e-5f);
    EXPECT_NEAR(mesh.bounds().min().x, -0.2f, 1e-5f);
    // Seat and bar (wood) come first, then the legs (metal): 12 + 12 triangles of boxes... and the
    // seat is rounded, so wood holds more triangles than the two boxes alone would.
    PrimitiveParams leg;
    // The leg's size is left at its default, since the index count depends on the shape and its
    // segments only.
    leg.shape = PrimitiveShape::Cylinder;
    leg.segments = 6;
    EXPECT_EQ(mesh.GetSubMesh(1).indexCount,
              4u * static_cast<uint32_t>(PrimitiveMesh::Build(leg)->indices.size()));
    EXPECT_EQ(mesh.GetSubMesh(0).indexStart, 0u);
    // The sub-meshes lie back to back in the index array, without a gap or an overlap.
    EXPECT_EQ(mesh.GetSubMesh(1).indexStart, mesh.GetSubMesh(0).indexCount);
}

// Capacity beyond the size is memory held for nothing once a mesh is finished.
void ExpectNoSpareCapacity(const Mesh& m) {
    // Equal capacity and size is checked for every array of the mesh, as each one allocates
    // separately.
    EXPECT_EQ(m.vertices.capacity(), m.vertices.size());
    EXPECT_EQ(m.normals.capacity(), m.normals.size());
    EXPECT_EQ(m.colors.capacity(), m.colors.size());
    EXPECT_EQ(m.uv.capacity(), m.uv.size());
    EXPECT_EQ(m.indices.capacity(), m.indices.size());
    EXPECT_EQ(m.partBounds.capacity(), m.partBounds.size());
}

TEST_F(ModelTest, BuiltMeshesHoldExactlyTheirGeometryAndNoPartPrimitives) {
    // Meshes cached earlier would otherwise show up in the cachedCount() checks below.
    PrimitiveMesh::ClearCache();
    std::string error;
    // A cone drops its degenerate tip triangles; mirrored legs share one primitive while building.
    auto model = ModelLibrary::Parse(R"({"name": "lamp", "parts": [
        {"shape": "roundedBox", "size": [0.4, 0.05, 0.4], "position": [0, 0.45, 0], "material": "wood"},
        {"shape": "cone", "size": [0.3, 0.2, 0.3], "position": [0, 0.6, 0], "material": "fabric"},
        {"shape": "cylinder", "size": [0.04, 0.42, 0.04], "position": [0.15, 0.21, 0.15], "mirror": "xz"},
        {"shape": "sphere", "size": [0.1, 0.1, 0.1], "position": [0, 0.8, 0], "color": "#FF000080"}]})",
                                     error);
    ASSERT_TRUE(model.has_value()) << error;
    const Mesh& mesh = *model->mesh;
    ASSERT_TRUE(mesh.IsValid());
    ExpectNoSpareCapacity(mesh);
    // One seat, one cone, four mirrored legs and one sphere make seven parts.
    EXPECT_EQ(mesh.partBounds.size(), 7u);
    // The merged mesh is the model's only geometry: nothing else keeps the part primitives.
    EXPECT_EQ(PrimitiveMesh::cachedCount(), 0u);
    // Only the model itself holds the mesh; a higher count would mean that a cache or a builder
    // kept it alive.
    EXPECT_EQ(model->mesh.use_count(), 1);
    // Rebuilds every part on its own and adds up the vertices, so the merged mesh may neither lose
    // nor duplicate any. Build() does not fill the cache, which is why the count at the end can
    // still be 1.
    size_t expected = 0;
    for (const ModelPart& part : model->parts)
        expected += PrimitiveMesh::Build(part.geometry)->vertices.size();
    EXPECT_EQ(mesh.vertices.size(), expected);
    // The sphere is the last part, and the final byte 80 of its colour is 128 of 255 as alpha.
    EXPECT_EQ(mesh.colors.back(), Color(1, 0, 0, 128.0f / 255.0f));

    for (PrimitiveShape shape :
         {PrimitiveShape::Box, PrimitiveShape::RoundedBox, PrimitiveShape::Cylinder, PrimitiveShape::Sphere,
          PrimitiveShape::Cone, PrimitiveShape::Wedge, PrimitiveShape::Plane}) {
        SCOPED_TRACE(static_cast<int>(shape));
        PrimitiveParams p;
        p.shape = shape;
        p.radius = 0.0f;  // a rounded box without rounding is a plain box
        ExpectNoSpareCapacity(*PrimitiveMesh::Build(p));
        p.radius = 0.2f;
        // A second pass with rounding and an odd segment count takes other paths through the
        // builders, where a reserved size could differ from what is filled in.
        p.segments = 5;
        ExpectNoSpareCapacity(*PrimitiveMesh::Build(p));
    }
    // Primitives drawn on their own are still built once and shared.
    EXPECT_EQ(PrimitiveMesh::Cached(PrimitiveParams{}), PrimitiveMesh::Cached(PrimitiveParams{}));
    // Two requests with equal parameters leave a single entry.
    EXPECT_EQ(PrimitiveMesh::cachedCount(), 1u);
}

TEST_F(ModelTest, MalformedModelsSayWhatIsWrong) {
    // Pairs an input with the full message expected for it, so a change of wording in the parser
    // has to be repeated here.
    struct Case {
        const char* text;
        const char* error;
    };
    // Part numbers in the messages count from 0. In the last row the empty first part is accepted,
    // so the error must name part 1.
    const Case cases[] = {
        {"[1, 2]", "not a JSON object"},
        {R"({"parts": []})", "\"parts\" must be a non-empty array"},
        {R"({"parts": [{"shape": "teapot"}]})", "part 0: unknown shape \"teapot\""},
        {R"({"parts": [{"size": [1, 2]}]})", "part 0: \"size\" must be an array of three numbers"},
        {R"({"parts": [{"color": "orange"}]})", "part 0: \"color\" must be \"#RRGGBB\" or \"#RRGGBBAA\""},
        {R"({"parts": [{}, {"mirror": "y"}]})", "part 1: \"mirror\" must be \"x\", \"z\" or \"xz\""},
    };
    for (const Case& c : cases) {
        // A fresh string for each row, so a message left by the previous row cannot pass for this
        // one.
        std::string error;
        EXPECT_FALSE(ModelLibrary::Parse(c.text, error).has_value()) << c.text;
        EXPECT_EQ(error, c.error);
    }
}

TEST_F(ModelTest, ShippedModelsLoadOnceAndInstantiateWithSharedMaterials) {
    for (const char* key : {"bed", "table", "chair", "lamp", "plant", "bookshelf", "room", "rug", "mug"}) {
        auto model = ModelLibrary::Get(key);
        ASSERT_NE(model, nullptr) << key;
        // The same pointer again means that the model was parsed once and kept.
        EXPECT_EQ(ModelLibrary::Get(key), model) << key;
        EXPECT_TRUE(model->mesh->IsValid()) << key;
        EXPECT_GT(model->mesh->triangleCount(), 10) << key;
        // Models stand on the floor at their origin.
        EXPECT_NEAR(model->mesh->bounds().min().y, model->name == "room" ? -0.12f : 0.0f, 0.02f) << key;
    }
    EXPECT_FALSE(ModelLibrary::Get("room")->contactShadow);

    GameObject* a = ModelLibrary::Instantiate("chair");
    GameObject* b = ModelLibrary::Instantiate("chair");
    ASSERT_NE(a, nullptr);
    auto* ra = a->GetComponent<MeshRenderer>();
    auto* rb = b->GetComponent<MeshRenderer>();
    // Both chairs point to one mesh, so further copies of a model add no geometry.
    EXPECT_EQ(a->GetComponent<MeshFilter>()->sharedMesh, b->GetComponent<MeshFilter>()->sharedMesh);
    EXPECT_EQ(ra->sharedMaterial(), rb->sharedMaterial());
    EXPECT_EQ(ra->sharedMaterial(), MaterialLibrary::Get("wood"));
    EXPECT_EQ(ra->sharedMaterials().size(), 2u);  // wood and fabric

    // Capturing starts just before the failing call, so a message can only come from the unknown
    // key.
    LogCapture capture;
    EXPECT_EQ(ModelLibrary::Instantiate("no_such_model"), nullptr);
    EXPECT_FALSE(capture.messages().empty());
}
