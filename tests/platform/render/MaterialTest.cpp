/*
 * Checks how material settings turn into blending, alpha test and queue, and who owns a material
 * once renderers, copies and outlines share it. Two helpers switch a material between a
 * see-through and an opaque form through named properties and keywords. The ownership tests rely
 * on material() making a private instance on first use, while sharedMaterial() returns whatever is
 * assigned. Pointer comparisons are therefore the main evidence, and calling material() earlier
 * would change the result.
 */
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/Instantiate.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Outline.h"
#include "support/EngineFixture.h"

using namespace th;

namespace {

// The two forms the game switches dragged pieces between.
void MakeSeeThrough(Material& m) {
    m.SetFloat("_Mode", 3);
    // The factors are passed as plain numbers; 5 and 10 read back as SrcAlpha and
    // OneMinusSrcAlpha.
    m.SetInt("_SrcBlend", 5);
    m.SetInt("_DstBlend", 10);
    m.DisableKeyword("_ALPHATEST_ON");
    m.EnableKeyword("_ALPHABLEND_ON");
    m.DisableKeyword("_ALPHAPREMULTIPLY_ON");
    m.SetRenderQueue(4000);
}

void MakeOpaque(Material& m) {
    m.SetFloat("_Mode", 0);
    // With the factors 1 and 0, blends() answers false.
    m.SetInt("_SrcBlend", 1);
    m.SetInt("_DstBlend", 0);
    m.EnableKeyword("_ALPHATEST_ON");
    m.DisableKeyword("_ALPHABLEND_ON");
    // Each form sets all three keywords, so nothing of the other form remains when a material is
    // switched back and forth.
    m.DisableKeyword("_ALPHAPREMULTIPLY_ON");
    m.SetRenderQueue(2000);
}

class MaterialTest : public test::EngineFixture {};

}  // namespace

TEST_F(MaterialTest, SeeThroughAndOpaqueFormsDriveBlendingAndQueue) {
    Material m;
    EXPECT_EQ(m.renderQueue(), RenderQueue::Geometry);
    EXPECT_FALSE(m.blends());
    EXPECT_FALSE(m.isTransparentQueue());

    MakeSeeThrough(m);
    EXPECT_FLOAT_EQ(m.GetFloat("_Mode"), 3.0f);
    EXPECT_EQ(m.srcBlend(), BlendFactor::SrcAlpha);
    EXPECT_EQ(m.dstBlend(), BlendFactor::OneMinusSrcAlpha);
    EXPECT_TRUE(m.blends());
    EXPECT_TRUE(m.IsKeywordEnabled("_ALPHABLEND_ON"));
    EXPECT_FALSE(m.alphaTest());
    EXPECT_EQ(m.renderQueue(), 4000);
    EXPECT_TRUE(m.isTransparentQueue());

    // Applied to the material that was just made see-through, to show that the switch undoes every
    // part.
    MakeOpaque(m);
    EXPECT_FALSE(m.blends());
    EXPECT_TRUE(m.alphaTest());
    EXPECT_FALSE(m.IsKeywordEnabled("_ALPHABLEND_ON"));
    EXPECT_EQ(m.renderQueue(), 2000);
    EXPECT_FALSE(m.isTransparentQueue());
}

TEST_F(MaterialTest, IntsAndFloatsShareOnePropertyTable) {
    Material m;
    EXPECT_FALSE(m.HasProperty("_SrcBlend"));
    // A property that was never set reads as 0, so only HasProperty tells it from a stored 0.
    EXPECT_EQ(m.GetInt("_SrcBlend"), 0);
    m.SetFloat("_Cutoff", 0.25f);
    m.SetInt("_SrcBlend", 5);
    EXPECT_EQ(m.GetFloat("_SrcBlend"), 5.0f);
    // Reading 0.25 as an int loses the fraction.
    EXPECT_EQ(m.GetInt("_Cutoff"), 0);
    EXPECT_FLOAT_EQ(m.alphaCutoff(), 0.25f);
    // Setting an int over a float replaces it.
    m.SetInt("_Cutoff", 1);
    EXPECT_FLOAT_EQ(m.GetFloat("_Cutoff"), 1.0f);
    uint64_t v = m.version();
    m.EnableKeyword("X");
    // A keyword change has to raise the version just as a property change would, or a user of the
    // version would miss it.
    EXPECT_GT(m.version(), v);
}

TEST_F(MaterialTest, SpriteShadersBlendByDefault) {
    // The shader name alone selects these defaults; no property is set.
    Material m("Sprites/Default");
    EXPECT_TRUE(m.blends());
    EXPECT_EQ(m.renderQueue(), RenderQueue::Transparent);
    EXPECT_FALSE(m.zWrite());
}

TEST_F(MaterialTest, InstanceMaterialsArePerRendererSharedOnesAreNot) {
    auto shared = std::make_shared<Material>();
    shared->SetName("Wood");
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    auto* ra = a->AddComponent<MeshRenderer>();
    auto* rb = b->AddComponent<MeshRenderer>();
    ra->SetSharedMaterial(shared);
    rb->SetSharedMaterial(shared);

    Material* own = ra->material();
    EXPECT_NE(own, shared.get());
    EXPECT_EQ(own->name(), "Wood (Instance)");
    EXPECT_EQ(ra->material(), own);  // made once
    MakeSeeThrough(*own);
    // Editing the instance must not reach the shared material, nor the other renderer that uses
    // it.
    EXPECT_EQ(shared->renderQueue(), RenderQueue::Geometry);
    EXPECT_EQ(rb->sharedMaterial(), shared);

    // A copy shares the instance as it stands, and makes its own on first use.
    GameObject* c = Instantiate(a, nullptr, false);
    auto* rc = c->GetComponent<MeshRenderer>();
    EXPECT_EQ(rc->sharedMaterial().get(), own);
    Material* copyOwn = rc->material();
    EXPECT_NE(copyOwn, own);
    // The suffix appears once, even though this instance was made from another instance.
    EXPECT_EQ(copyOwn->name(), "Wood (Instance)");
    // The new instance starts from the see-through state its source had when it was made.
    EXPECT_EQ(copyOwn->renderQueue(), 4000);
}

TEST_F(MaterialTest, OutlineAddsItsMaterialsWhileEnabledAndKeepsInstances) {
    GameObject* piece = GameObject::Create("Piece");
    GameObject* part = GameObject::Create("Part", piece->transform());
    auto* r = part->AddComponent<MeshRenderer>();
    r->SetSharedMaterial(std::make_shared<Material>());
    // Taken before the outline exists, so the test can tell later whether the renderer kept this
    // very instance.
    Material* own = r->material();

    auto* outline = piece->AddComponent<Outline>();
    // The renderer's own material plus mask and fill make three. The outline sits on the parent
    // and reaches the renderer in the child.
    ASSERT_EQ(r->sharedMaterials().size(), 3u);
    EXPECT_NE(r->sharedMaterials()[1]->name().find("OutlineMask"), std::string::npos);
    EXPECT_NE(r->sharedMaterials()[2]->name().find("OutlineFill"), std::string::npos);
    outline->SetOutlineColor(Color::red());
    outline->SetOutlineWidth(4);
    EXPECT_EQ(outline->fillMaterial()->color, Color::red());
    EXPECT_FLOAT_EQ(outline->fillMaterial()->GetFloat("_OutlineWidth"), 4.0f);

    outline->SetEnabled(false);
    ASSERT_EQ(r->sharedMaterials().size(), 1u);
    EXPECT_EQ(r->material(), own);  // still this renderer's own instance

    // A copy of an outlined piece carries exactly one outline's materials.
    outline->SetEnabled(true);
    GameObject* copy = Instantiate(piece, nullptr, false);
    auto* rc = copy->GetComponentInChildren<MeshRenderer>();
    // The source list already holds three entries when it is copied, so adding the outline's pair
    // again without removing the copied one would give five.
    ASSERT_EQ(rc->sharedMaterials().size(), 3u);
    // The fill must belong to the copy's own outline, or colour changes on the copy would not
    // show.
    EXPECT_EQ(rc->sharedMaterials()[2], copy->GetComponent<Outline>()->fillMaterial());
}
