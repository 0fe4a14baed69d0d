/*
 * Steps a chair's animation frame by frame and checks where its model and its materials end up.
 * Beginning a drag sets the model gliding in; a return or a move to a point must stop that glide
 * before its own motion starts. The model is a child of the piece with a rest position of its own
 * (localPositon), so the tests watch model and piece separately. Time is stepped with Frames at 60
 * to the second: 12 frames make 0.2 s.
 */
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "LevelFixture.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "support/MathAsserts.h"

namespace th::test {
namespace {

class FurnitureAnimationTest : public LevelFixture {
protected:
    // The base comes first, since Surface and Piece use the tester and saver it makes. The floor's
    // box is 0.1 high around y = -0.05, so its top lies at y = 0, where the chair's pivot stands.
    void SetUp() override {
        LevelFixture::SetUp();
        floor = Surface("Floor", Type::地面, {0, -0.05f, 0}, {20, 0.1f, 20});
        chair = Piece("Chair", {0.4f, 0.4f, 0.4f}, {1, 0, 1});
        Stand(chair, floor);
        animation = chair->Animation();
        model = animation->Model.get();
    }
    static std::shared_ptr<Material> Named(const std::string& name) {
        auto m = std::make_shared<Material>();
        m->SetName(name);
        return m;
    }

    ObjType* floor = nullptr;
    BaseFunitureRayCast* chair = nullptr;
    BaseFurnitureAnnimation* animation = nullptr;
    Transform* model = nullptr;
};

TEST_F(FurnitureAnimationTest, ThePieceRemembersItsStartupPose) {
    GameObject* go = GameObject::Create("Lamp");
    // Inactive while it is put together, so that the startup which records the pose runs at
    // SetActive(true), with Model set and the transforms final.
    go->SetActive(false);
    go->transform()->SetLocalScale({1.5f, 2, 1.5f});
    go->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    GameObject* look = GameObject::Create("Model", go->transform());
    look->transform()->SetLocalPosition({0, 0.3f, 0});
    auto* lamp = go->AddComponent<BaseFurnitureAnnimation>();
    lamp->Model = look->transform();
    go->SetActive(true);
    ExpectNear(lamp->localPositon, {0, 0.3f, 0}, 1e-6f);
    ExpectNear(lamp->SetScale(), {1.5f, 2, 1.5f}, 1e-6f);
    EXPECT_TRUE(lamp->SetRotation() == Quaternion::Euler(0, 90, 0));
}

TEST_F(FurnitureAnimationTest, ReturningDuringTheGlideInStopsItAndGlidesHomeFromWhereTheModelIs) {
    chair->BeginDrag(Down({4, 0, 4}));
    EXPECT_TRUE(animation->IsGlidingIn());
    Frames(4);  // a third of the way
    const Vector3 midway = model->localPosition();
    EXPECT_GT((midway - animation->localPositon).magnitude(), 0.5f);

    animation->ComeBankRaycastPosion();
    EXPECT_FALSE(animation->IsGlidingIn());
    EXPECT_FALSE(animation->playMoveRaycastPosionTween.IsActive());
    Frames(1);
    // No jump: one frame of the glide home from where the model was.
    const float stepped = (model->localPosition() - midway).magnitude();
    EXPECT_GT(stepped, 0.0f);
    // An even glide over 12 frames covers 1/12 of the way in its first frame. A quarter leaves
    // room for easing, while a jump home would cover all of it.
    EXPECT_LT(stepped, (midway - animation->localPositon).magnitude() / 4);
    Frames(12);  // the glide home's 0.2 s
    ExpectNear(model->localPosition(), animation->localPositon, 1e-5f);
}

TEST_F(FurnitureAnimationTest, AMoveToAPointStopsTheGlideInAndTakesThePieceThere) {
    chair->BeginDrag(Down({4, 0, 4}));
    Frames(2);
    animation->PlayMovePosion({-2, 0, 3});
    EXPECT_FALSE(animation->IsGlidingIn());
    Frames(13);
    // Read from the piece's own transform, not the model's: this move carries the whole piece.
    ExpectNear(chair->transform()->position(), {-2, 0, 3}, 1e-5f);
}

TEST_F(FurnitureAnimationTest, APutGrowsTheModelToItsBigSizeAndSettlesItBack) {
    animation->PlayPutRightAnimation();
    float biggest = 0.0f;
    // The loop counts from 0, so frame 17 is the 18th step: 18 / 60 = 0.3 s. The largest size over
    // all 40 frames is kept too, so growing past 1.2 at another moment also fails.
    for (int frame = 0; frame < 40; ++frame) {
        Frames(1);
        biggest = std::max(biggest, model->localScale().x);
        if (frame == 17) {
            EXPECT_NEAR(model->localScale().x, 1.2f, 1e-4f);  // 0.3 s to the big size
        }
    }
    EXPECT_NEAR(biggest, 1.2f, 1e-4f);
    ExpectNear(model->localScale(), {1, 1, 1}, 1e-5f);
}

TEST_F(FurnitureAnimationTest, TheSwitchSetsEachMaterialOfEachRendererAndLeavesTheOutlinesAlone) {
    // Nothing to switch: the piece keeps its look.
    animation->PlayCantPutFadeAnimation();
    animation->PlayCanPutFadeAnimation();

    auto* single = model->gameObject()->AddComponent<MeshRenderer>();
    single->SetSharedMaterial(Named("Wood"));
    GameObject* cushion = GameObject::Create("Cushion", model);
    auto* several = cushion->AddComponent<MeshRenderer>();
    several->SetSharedMaterials(
        {Named("Cloth"), Named("Piping"), Named("OutlineFill"), Named("OutlineMask")});
    // The null in the middle has to be skipped, not end the walk: the cushion's materials behind
    // it are checked as well.
    animation->renderer = {single, nullptr, several};
    const std::shared_ptr<Material> fill = several->sharedMaterials()[2];
    const std::shared_ptr<Material> mask = several->sharedMaterials()[3];
    const int fillQueue = fill->renderQueue();

    struct Form {
        bool seeThrough;
        float mode;
        BlendFactor src, dst;
        bool alphaTest, alphaBlend;
        int queue;
    };
    // See-through comes first, so the opaque row also proves the way back. With SrcAlpha and
    // OneMinusSrcAlpha, alpha 0.25 gives 0.25 of the material's colour and 0.75 of what is behind;
    // One and Zero replace what is behind.
    const Form forms[] = {
        {true, 3, BlendFactor::SrcAlpha, BlendFactor::OneMinusSrcAlpha, false, true, 4000},
        {false, 0, BlendFactor::One, BlendFactor::Zero, true, false, 2000},
    };
    for (const Form& f : forms) {
        SCOPED_TRACE(f.seeThrough ? "see-through" : "opaque");
        f.seeThrough ? animation->PlayCantPutFadeAnimation() : animation->PlayCanPutFadeAnimation();
        // Fetched anew after each switch, so the checks see what the renderers use now, even if
        // the switch put other material objects in.
        std::vector<Material*> switched = {single->sharedMaterials()[0].get(),
                                           several->sharedMaterials()[0].get(),
                                           several->sharedMaterials()[1].get()};
        for (Material* m : switched) {
            SCOPED_TRACE(m->name());
            EXPECT_EQ(m->GetFloat("_Mode"), f.mode);
            EXPECT_EQ(m->srcBlend(), f.src);
            EXPECT_EQ(m->dstBlend(), f.dst);
            EXPECT_EQ(m->IsKeywordEnabled("_ALPHATEST_ON"), f.alphaTest);
            EXPECT_EQ(m->IsKeywordEnabled("_ALPHABLEND_ON"), f.alphaBlend);
            EXPECT_FALSE(m->IsKeywordEnabled("_ALPHAPREMULTIPLY_ON"));
            EXPECT_EQ(m->renderQueue(), f.queue);
        }
        // The outline's materials are the outline's own: same objects, same settings.
        EXPECT_EQ(several->sharedMaterials()[2], fill);
        EXPECT_EQ(several->sharedMaterials()[3], mask);
        EXPECT_EQ(fill->renderQueue(), fillQueue);
        EXPECT_FALSE(fill->IsKeywordEnabled("_ALPHABLEND_ON"));
        // The see-through row is the telling one: a switched mask would read 3 there, while in the
        // opaque row it would read 0 either way.
        EXPECT_EQ(mask->GetFloat("_Mode"), 0.0f);
    }
}

TEST_F(FurnitureAnimationTest, TheStorageAnimationOnlySaysSo) {
    animation->BeStorageboxAnimation();
    EXPECT_EQ(logs.messages(LogLevel::Info), std::vector<std::string>{"播放收纳动画"});
}

}  // namespace
}  // namespace th::test
