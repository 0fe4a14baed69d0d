/*
 * Runs guide steps from small tables written for each test and checks what they put on screen: a
 * mask over a bound button, a talk box above that mask, a panel opened by name. These tests write
 * their tables before making the manager, run a few frames so that bindings register, then start
 * the guide and read its progress from the current sub-step id. Two more tests follow the press
 * animations frame by frame, and the last one checks the shipped tables themselves.
 */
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
#include "ui/SteerUI.h"
#include "autoplay/ScreenPoint.h"
#include "platform/input/InputInjector.h"
#include "platform/ui/EventSystem.h"

namespace th::test {
namespace {

using MaskTest = GuideWorld;

// A button in the world seen by a camera, bound for guides under `key`.
struct Bound {
    GameObject* go;
    Button* button;
    // Kept so that a test can pan the view after the hole has been placed.
    Camera* camera;
};
// The button stays at the origin with the camera ten units back from it. `key` must be the text a
// mask's sub-step names; callers run frames after this and before the guide looks the key up.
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
    // Sub-step 10 masks the key Box and ends on a click reported under that key. Sub-step 11 gives
    // the guide somewhere to go, so the end of 10 shows as SubStep() turning 11.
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
    // At 60 frames a second this is just over half a second (31 / 60 = 0.517), so one re-aim of
    // the hole falls inside it.
    Frames(31);
    const Vector3 moved = mask->goHand->transform()->localPosition();
    // The camera moved right, so the button at x = 0 now appears further left, and the hand has to
    // follow it that way.
    EXPECT_LT(moved.x, first.x - 1.0f);

    // Presses the mask's own button, not the target's, so the count below proves that the tap was
    // passed on, and passed on once.
    mask->btnGuide->GetComponent<Button>()->Press();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(SubStep(), 11) << "the forwarded tap ended the sub-step";
    EXPECT_FALSE(Guides().isInMaskGuide());
    Frames(90);
    EXPECT_EQ(manager->GetPanel("MaskUI"), nullptr) << "closed and gone";
}

// No button is bound here, so the lookup of the key fails. The guide has to log that and reach
// sub-step 11 by itself, as no tap is sent.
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

TEST_F(MaskTest, AMaskOnAHiddenButtonIsSkippedLikeAMissingOne) {
    WriteTables({Guide(1, "[10,11]")}, {Sub(10, {"1", ""}, {"2", "Box"}, {"1", "Box"}),
                                        Sub(11, {"2", "never"}, {"6", "after"}, {"1", "x"})});
    MakeManager();
    Bound target = MakeBound("Box");
    Frames(2);  // registered
    // Hidden only after it has registered: the key is known by now, so it is the inactive object
    // that makes the guide skip the mask.
    target.go->SetActive(false);  // a removed piece of clutter, a Next button not shown yet
    LogCapture log;
    Guides().GetCurGuide();
    Frames(3);
    EXPECT_TRUE(log.Contains("Box引导按钮未找到"));
    EXPECT_EQ(SubStep(), 11) << "no mask left with nothing to tap";
    EXPECT_FALSE(Guides().isInMaskGuide());
}

// The talk box draws over the mask and takes the tap meant for it, through the event system.
TEST_F(MaskTest, ATapOnTheTalkBoxClosesItWhileTheMaskIsUp) {
    // Sub-step 10 opens the talk box and ends without a tap while the box stays open, so sub-step
    // 11 puts the mask up with the box still showing. The asserts before the touch confirm this
    // state.
    WriteTables({Guide(1, "[10,11,12]")}, {Sub(10, {"1", ""}, {"1", "Read this first"}, {"4", "0"}),
                                           Sub(11, {"1", ""}, {"2", "Box"}, {"1", "Box"}),
                                           Sub(12, {"2", "never"}, {"6", "after"}, {"1", "x"})});
    UIManager* manager = MakeManager();
    // The injected touch reaches the panels through this object; the tests that call Press()
    // directly do without it.
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    MakeBound("Box");
    Frames(2);
    Guides().GetCurGuide();
    Frames(90);
    ASSERT_EQ(SubStep(), 11);
    ASSERT_TRUE(manager->IsPanelShow("MaskUI"));
    ASSERT_TRUE(manager->IsPanelShow("SteerUI"));
    auto* talk = dynamic_cast<SteerUI*>(manager->GetPanel("SteerUI"));
    std::optional<Vector2> at = ScreenPoint::Of(talk->remindsList[1].get(), nullptr);
    ASSERT_TRUE(at.has_value());
    // Press and release happen at the same point but in separate frames, so the event system sees
    // a whole tap.
    InputInjector::TouchDown(0, *at);
    Frames(1);
    InputInjector::TouchUp(0, *at);
    Frames(2);
    // Clears the injected touch so that it can't carry over into a later test.
    InputInjector::Reset();
    EXPECT_EQ(manager->GetPanel("SteerUI"), nullptr) << "the tap reached the talk box";
    EXPECT_TRUE(manager->IsPanelShow("MaskUI")) << "the mask waits for its own tap";
    EXPECT_EQ(SubStep(), 11);
}

TEST_F(MaskTest, APanelStepOpensItsPanelAndItsEndRemovesItAndReleasesTheOpeningTemplate) {
    // Both sub-steps open the same panel and differ only in the button name that ends them, which
    // is what lets the test tell a fresh instance from a kept one.
    WriteTables({Guide(1, "[10,11]")}, {Sub(10, {"1", ""}, {"5", "OPUI"}, {"1", "Go"}),
                                        Sub(11, {"1", ""}, {"5", "OPUI"}, {"1", "Again"})});
    UIManager* manager = MakeManager();
    Frames(2);
    Task<void> init = Guides().Init();
    // Polls for at most 30 frames, so a task that never completes fails the assert below instead
    // of hanging the test.
    for (int i = 0; i < 30 && !init.IsCompleted(); ++i)
        Frames(1);
    ASSERT_TRUE(init.IsCompleted());
    Frames(3);
    EXPECT_TRUE(manager->IsPanelShow("OPUI"));
    EXPECT_TRUE(Guides().OPHandle.IsValid()) << "the template stays loaded while its panel shows";
    // Kept only to compare addresses; the panel behind it is removed when the sub-step ends, so
    // don't read through it later.
    BasePanel* first = manager->GetPanel("OPUI");

    // Stands in for a tap on the button named Go, the end condition of sub-step 10.
    Send(GameEvent::GuideButtonClick, std::string("Go"));
    // No frame has run since the event, so the release has to happen while the event is being
    // handled.
    EXPECT_FALSE(Guides().OPHandle.IsValid()) << "released with the step's end";
    Frames(3);
    // The next step's panel is loaded again from the catalog: a new instance shows.
    ASSERT_TRUE(manager->IsPanelShow("OPUI"));
    EXPECT_NE(manager->GetPanel("OPUI"), first);
    EXPECT_EQ(SubStep(), 11);
    Send(GameEvent::GuideButtonClick, std::string("Again"));
    Frames(2);
    EXPECT_EQ(manager->GetPanel("OPUI"), nullptr);
    EXPECT_TRUE(Guides().curGuideStep()->Finished());
}

TEST_F(MaskTest, TheHandPressesInAndOutOverTheClickTime) {
    GameObject* go = GameObject::Create("Pointer");
    auto* rect = go->AddComponent<RectTransform>();
    auto* hand = go->AddComponent<Fingure>();
    hand->handImage = rect;
    Frames(12);  // 0.2 s: pressed in
    EXPECT_NEAR(rect->localScale().x, hand->clickScale, 0.01f);
    Frames(6);  // half way out, eased
    // After 18 frames (0.3 s) the hand is between its two ends; the margins rule out a scale that
    // is still pressed in or has already jumped back.
    EXPECT_GT(rect->localScale().x, hand->clickScale + 0.02f);
    EXPECT_LT(rect->localScale().x, 0.98f);
    Frames(6);
    EXPECT_NEAR(rect->localScale().x, 1.0f, 0.01f);
    // Turning the object off must put the scale back to 1 at once, without another frame and more
    // exactly than the 0.01 allowed above.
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
    // One pointer handler and the scale it has to settle at. The object starts at 2.0, so the
    // pressed 1.8 is 90 percent of its own scale, not of 1.
    struct Case {
        void (ButtonScaleEffect::*handler)(PointerEventData&);
        float scale;
    };
    // The order matters: the release starts from the shrunken scale that the press left behind.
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
    // Keeps the loop from passing on an empty table.
    ASSERT_GE(guides.cfgData.size(), 2u);
    for (const GuideConfig& guide : guides.cfgData) {
        // The sub-step ids are stored as the text of a JSON array, such as "[10,11]".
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
