/*
 * Checks the hint boxes frame by frame: their parts animate one after another, and a tap closes a
 * box only once the last part is done. The fixture opens a panel through the manager and waits
 * until it is shown; the tests then run counted frames at 60 a second and look at scales,
 * positions and animEnd. Two further tests start from the HUD and from the home screen, so the way
 * from a call or an event to the box is covered too.
 */
#include <gtest/gtest.h>

#include "LevelWorld.h"
#include "config/GlobalFunc.h"
#include "platform/scene/PrefabLibrary.h"
#include "ui/HintUI.h"
#include "ui/HomUI.h"
#include "ui/MiniHintUI.h"
#include "ui/UIName.h"

namespace th::test {
namespace {

// A hint box of the move kind: one part with its start and end markers, one without.
constexpr const char* kMovingHint = R"({"root": {"id": "panel", "name": "MovingHint", "rectTransform": {},
    "components": [{"Canvas": {"renderMode": "ScreenSpaceCamera"}},
                   {"HintUI": {"panelType": 25, "Canvas": {"ref": "panel", "component": "Canvas"}, "HintType": "move",
                               "AnimationTime": 0.5, "B_LstSequence": [{"ref": "a"}, {"ref": "b"}]}}],
    "children": [
        {"id": "a", "name": "A", "children": [{"name": "s"}, {"name": "e", "transform": {"position": {"x": 3, "y": 0, "z": 0}}}]},
        {"id": "b", "name": "B"}]}})";

class HintBox : public LevelWorld<EngineFixture> {
protected:
    // Gives null for a name that is not registered, a panel of another type, or one whose isShow
    // is still false.
    template <class Panel>
    Panel* Shown(const char* name) const {
        auto* panel = dynamic_cast<Panel*>(manager->GetPanel(name));
        return panel && panel->isShow ? panel : nullptr;
    }
    // ShowPanel works over several frames, so its task is let go and up to five frames are run
    // until the panel reports itself shown. The result is null if it is still not shown, so
    // callers assert before using it.
    template <class Panel>
    Panel* Open(const char* name, std::any arg = {}) {
        manager->ShowPanel(name, arg, nullptr).Forget();
        for (int i = 0; i < 5 && !Shown<Panel>(name); ++i)
            Frames(1);
        return Shown<Panel>(name);
    }
    // A part counts as grown from just under full scale, which leaves room for float error at the
    // end of a tween.
    static int Grown(const std::vector<Ptr<GameObject>>& parts) {
        int grown = 0;
        for (const Ptr<GameObject>& part : parts)
            if (part->transform()->localScale().x > 0.999f) ++grown;
        return grown;
    }
};

TEST_F(HintBox, ThreePartsGrowInOneASecondAndOnlyThenDoesATapCloseTheBox) {
    auto* hint = Open<HintUI>(UIName::HomeHintUI);
    ASSERT_NE(hint, nullptr);
    ASSERT_EQ(hint->B_LstSequence.size(), 3u);
    ASSERT_EQ(hint->AnimationTime, 1.0f);
    EXPECT_FALSE(hint->BtnClose->interactable);
    EXPECT_FALSE(hint->B_GoFinish->activeSelf());
    // The checks fall 61, 121 and 180 frames after opening, so the third part has to be full at
    // three seconds sharp.
    const int frames[] = {61, 60, 59};  // each part's second, counted from the show
    for (int expected = 1; expected <= 3; ++expected) {
        hint->OnBgClick();
        Frames(frames[expected - 1]);
        ASSERT_NE(Shown<HintUI>(UIName::HomeHintUI), nullptr) << "a tap before the end does nothing";
        EXPECT_EQ(Grown(hint->B_LstSequence), expected);
    }
    EXPECT_TRUE(hint->animEnd);
    EXPECT_TRUE(hint->BtnClose->interactable);
    EXPECT_TRUE(hint->B_GoFinish->activeSelf());
    hint->Show({}, nullptr);  // already shown: ignored
    EXPECT_TRUE(hint->animEnd);
    hint->BtnClose->Press();
    // No frame runs between the press and this check, so the shrinking has to begin inside the
    // press itself.
    EXPECT_EQ(Grown(hint->B_LstSequence), 0) << "the parts shrink away";
    Frames(70);
    EXPECT_EQ(manager->GetPanel(UIName::HomeHintUI), nullptr) << "closed and gone";
}

TEST_F(HintBox, AMovingPartGoesToItsEndMarkerAndAPartWithoutMarkersIsPassedOver) {
    resolver->prefabs["UI/MovingHint/MovingHint"] = kMovingHint;
    auto* hint = Open<HintUI>("MovingHint");
    ASSERT_NE(hint, nullptr);
    Transform* a = hint->B_LstSequence[0]->transform();
    Transform* b = hint->B_LstSequence[1]->transform();
    // Read before any further frame: the marker is a child of the part and travels with it, so its
    // position after the move would no longer be the target.
    const Vector3 end = a->Find("e")->position();
    const Vector3 bAt = b->position();
    ASSERT_EQ(hint->_dictMove.size(), 1u) << "only the part with an end marker moves";
    EXPECT_EQ(hint->_dictMove[hint->B_LstSequence[0].get()].vEnd, end);
    EXPECT_EQ(a->localScale(), Vector3::one()) << "moving parts keep their size";
    // 0.5 s is 30 frames, and one more lets the move finish.
    Frames(31);
    EXPECT_LT(Vector3::Distance(a->position(), end), 1e-3f);
    EXPECT_EQ(b->position(), bAt);
    EXPECT_TRUE(hint->animEnd) << "the part without markers was passed over at once";
}

TEST_F(HintBox, TheHudHintButtonOpensTheRoomsSmallHintWithItsLevel) {
    hud->ShowHint();
    Frames(2);
    auto* hint = Shown<MiniHintUI>(UIName::MiniHintUI);
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->_levelID, 5);
    EXPECT_EQ(hint->B_TxtTitle->text, "Room 5 tips");
    ASSERT_EQ(hint->B_LstSequence.size(), 3u);
    EXPECT_EQ(Grown(hint->B_LstSequence), 0) << "the template draws its parts at scale 0";
    Frames(61);
    EXPECT_EQ(Grown(hint->B_LstSequence), 1);
    hint->OnBgClick();
    EXPECT_NE(Shown<MiniHintUI>(UIName::MiniHintUI), nullptr) << "a tap before the end does nothing";
    // With the 61 above this makes 181 frames, one past the three seconds that three parts need.
    Frames(120);
    EXPECT_TRUE(hint->animEnd);
    hint->OnBgClick();
    Frames(70);
    EXPECT_EQ(manager->GetPanel(UIName::MiniHintUI), nullptr);
}

TEST_F(HintBox, TheHomeScreenOpensTheStarHintWhenStarsAreShortOnly) {
    GameObject* go = PrefabLibrary::Instantiate("UI/HomeUI/HomeUI");
    ASSERT_NE(go, nullptr);
    auto* screen = go->GetComponent<HomUI>();
    screen->Show({}, nullptr);
    Frames(1);
    GlobalFunc::N(GameEvent::CoinNotEnough, MoneyType::Jem);
    Frames(3);
    EXPECT_EQ(manager->GetPanel(UIName::HomeHintUI), nullptr) << "diamonds short: the home screen's own line";
    Frames(250);  // that line's four seconds
    GlobalFunc::N(GameEvent::CoinNotEnough, MoneyType::Star);
    Frames(3);
    EXPECT_NE(Shown<HintUI>(UIName::HomeHintUI), nullptr);
}

}  // namespace
}  // namespace th::test
