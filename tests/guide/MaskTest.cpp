#include <gtest/gtest.h>

#include "guide/FloatTalkGuide.h"
#include "guide/GuideBind.h"
#include "guide/GuideFactory.h"
#include "guide/GuideWorld.h"
#include "guide/SubGuideData.h"
#include "platform/log/LogCapture.h"
#include "platform/ui/PointerEventData.h"
#include "ui/ButtonScaleEffect.h"
#include "ui/Fingure.h"
#include "ui/MaskUI.h"

namespace th::test {
namespace {

using MaskTest = GuideWorld;

// A button in the world seen by a camera, bound for guides under `key`.
struct Bound {
    GameObject* go;
    Button* button;
    Camera* camera;
};
Bound MakeBound(const std::string& key) {
    GameObject* cam = GameObject::Create("RoomCamera");
    cam->transform()->SetPosition({0, 0, -10});
    auto* camera = cam->AddComponent<Camera>();
    GameObject* go = GameObject::Create("Target");
    auto* button = go->AddComponent<Button>();
    auto* bind = go->AddComponent<GuideBind>();
    bind->BindBtn = key;
    bind->BindCamera = camera;
    return {go, button, camera};
}

TEST_F(MaskTest, ATapInTheHoleClicksTheBoundButtonOnceAndTheHoleFollowsItsTarget) {
    WriteTables({Guide(1, "[10,11]")}, {Sub(10, {"1", ""}, {"2", "Box"}, {"1", "Box"}),
                                        Sub(11, {"2", "never"}, {"6", "after"}, {"1", "x"})});
    UIManager* manager = MakeManager();
    Bound target = MakeBound("Box");
    int clicks = 0;
    target.button->onClick.AddListener([&] { ++clicks; });
    Frames(2);
    Guides().GetCurGuide();
    Frames(70);
    auto* mask = dynamic_cast<MaskUI*>(manager->GetPanel("MaskUI"));
    ASSERT_NE(mask, nullptr);
    EXPECT_TRUE(Guides().isInMaskGuide());
    const Vector3 first = mask->goHand->transform()->localPosition();

    // The room's camera pans: within half a second the hole is over the button again.
    target.camera->transform()->SetPosition({2, 0, -10});
    Frames(31);
    const Vector3 moved = mask->goHand->transform()->localPosition();
    EXPECT_LT(moved.x, first.x - 1.0f);

    mask->btnGuide->GetComponent<Button>()->Press();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(SubStep(), 11) << "the forwarded tap ended the sub-step";
    EXPECT_FALSE(Guides().isInMaskGuide());
    Frames(90);
    EXPECT_EQ(manager->GetPanel("MaskUI"), nullptr) << "closed and gone";
}

TEST_F(MaskTest, AMaskOnAnUnregisteredBindingIsSkipped) {
    WriteTables({Guide(1, "[10,11]")}, {Sub(10, {"1", ""}, {"2", "Nowhere"}, {"1", "Nowhere"}),
                                        Sub(11, {"2", "never"}, {"6", "after"}, {"1", "x"})});
    MakeManager();
    Frames(2);
    LogCapture log;
    Guides().GetCurGuide();
    Frames(3);
    EXPECT_TRUE(log.Contains("Nowhere引导按钮未找到"));
    EXPECT_EQ(SubStep(), 11);
}

TEST_F(MaskTest, TheHandPressesInAndOutOverTheClickTime) {
    GameObject* go = GameObject::Create("Pointer");
    auto* rect = go->AddComponent<RectTransform>();
    auto* hand = go->AddComponent<Fingure>();
    hand->handImage = rect;
    Frames(12);  // 0.2 s: pressed in
    EXPECT_NEAR(rect->localScale().x, hand->clickScale, 0.01f);
    Frames(6);  // half way out, eased
    EXPECT_GT(rect->localScale().x, hand->clickScale + 0.02f);
    EXPECT_LT(rect->localScale().x, 0.98f);
    Frames(6);
    EXPECT_NEAR(rect->localScale().x, 1.0f, 0.01f);
    go->SetActive(false);
    EXPECT_FLOAT_EQ(rect->localScale().x, 1.0f);
}

TEST_F(MaskTest, APressedButtonShrinksAndGrowsBackWithinItsDuration) {
    GameObject* go = GameObject::Create("Button");
    go->transform()->SetLocalScale({2.0f, 2.0f, 2.0f});
    go->AddComponent<Button>();
    auto* effect = go->AddComponent<ButtonScaleEffect>();
    Frames(1);
    PointerEventData pointer;
    struct Case {
        void (ButtonScaleEffect::*handler)(PointerEventData&);
        float scale;
    };
    for (const Case& c :
         {Case{&ButtonScaleEffect::OnPointerDown, 1.8f}, Case{&ButtonScaleEffect::OnPointerUp, 2.0f}}) {
        (effect->*c.handler)(pointer);
        Frames(1);
        EXPECT_GT(std::abs(go->transform()->localScale().x - c.scale), 1e-3f) << "eases, not jumps";
        Frames(12);  // 0.2 s
        EXPECT_NEAR(go->transform()->localScale().x, c.scale, 1e-3f);
    }
}

TEST_F(MaskTest, TheShippedTutorialNamesOnlySubStepsAndKindsTheGameHas) {
    GuideData guides;
    SubGuideData subs;
    ASSERT_GE(guides.cfgData.size(), 2u);
    for (const GuideConfig& guide : guides.cfgData) {
        const std::vector<int32_t> ids = GlobalFunc::JArrayToType<int32_t>(guide.SubGuide);
        EXPECT_FALSE(ids.empty()) << guide.GuiName;
        for (int32_t id : ids) {
            const SubGuideConfig* sub = subs.GetDataByID(id);
            ASSERT_NE(sub, nullptr) << id;
            EXPECT_NE(GuideFactory::Instance().NewGuide(*sub), nullptr) << id;
        }
    }
}

}  // namespace
}  // namespace th::test
