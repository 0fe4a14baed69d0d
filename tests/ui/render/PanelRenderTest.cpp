#include <gtest/gtest.h>

#include "GlFixture.h"
#include "UIFixture.h"
#include "data/DataManager.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"
#include "ui/HintUI.h"
#include "ui/MainPanel.h"
#include "ui/MiniHintUI.h"
#include "ui/PauseUI.h"
#include "ui/UIName.h"

namespace th::test {
namespace {

class PanelRenderTest : public UIWorld<GlFixture> {
protected:
    void SetUp() override {
        UIWorld<GlFixture>::SetUp();
        if (IsSkipped()) return;
        manager = MakeManager();
        Camera* cam = manager->UCamera();
        cam->clearFlags = CameraClearFlags::SolidColor;
        cam->backgroundColor = Color::FromBytes(0xB9, 0xD8, 0xC9);
        cam->cullingMask = ~0;
    }
    // A widget's rectangle on the screen in pixels, lower-left and upper-right corners.
    struct ScreenBox {
        Vector2 lo, hi;
        bool Inside(const ScreenBox& outer, float margin) const {
            return lo.x >= outer.lo.x + margin && lo.y >= outer.lo.y + margin &&
                   hi.x <= outer.hi.x - margin && hi.y <= outer.hi.y - margin;
        }
        bool Clear(const ScreenBox& other) const {
            return hi.x <= other.lo.x || other.hi.x <= lo.x || hi.y <= other.lo.y || other.hi.y <= lo.y;
        }
    };
    ScreenBox OnScreen(Transform* t) const {
        Vector3 corners[4];
        t->GetComponent<RectTransform>()->GetWorldCorners(corners);
        return {RectTransformUtility::WorldToScreenPoint(manager->UCamera(), corners[0]),
                RectTransformUtility::WorldToScreenPoint(manager->UCamera(), corners[2])};
    }
    // Screen pixels per pixel of the 1080 x 1920 layout.
    static float LayoutScale() { return static_cast<float>(Screen::width()) / 1080.0f; }

    // A hint box reveals its tips one after the other; its picture is taken once all have grown.
    void WaitForHintTips(const char* name) {
        for (int i = 0; i < 600; ++i) {
            BasePanel* panel = manager->GetPanel(name);
            auto* hint = dynamic_cast<HintUI*>(panel);
            auto* mini = dynamic_cast<MiniHintUI*>(panel);
            if ((!hint || hint->animEnd) && (!mini || mini->animEnd)) return;
            Frames(1);
        }
        ADD_FAILURE() << name << " never finished showing its tips";
    }
    UIManager* manager = nullptr;
};

TEST_F(PanelRenderTest, MainPanelShowsTheThreeCountersAndTheTalkBubble) {
    game->DataManager->SetStarCount(12);
    game->DataManager->SetJemCount(250);
    game->DataManager->SetTicksCount(3);
    Frames(70);  // opened by the manager, faded in
    ASSERT_NE(MainPanel::Instance, nullptr);
    MainPanel::Instance->Talk("Tap the box to take out the first piece!");
    Frames(60);
    Texture2D image = Frame();
    WritePng(image, "main_panel");
    ExpectNotBlank(image, 64);
}

// Each of the other panels on its own, for a look at every screen that ships.
TEST_F(PanelRenderTest, EveryOtherPanelDrawsFinished) {
    for (const char* name :
         {UIName::PauseUI, UIName::SteerUI, UIName::MaskUI, UIName::MiniHintUI, UIName::DebugUI,
          UIName::HomeHintUI, UIName::AccomplishmentUI, UIName::LevelFinishWinUI}) {
        SCOPED_TRACE(name);
        manager->ShowPanel(name, {}, nullptr).Forget();
        Frames(70);
        WaitForHintTips(name);
        Texture2D image = Frame();
        WritePng(image, std::string("panel_") + name);
        ExpectNotBlank(image, 32);
        manager->HidePanel(name);
    }
}

// Each hint box once shown: every tip row at its full size, inside the card and clear of the title, the
// other rows and the closing line.
TEST_F(PanelRenderTest, HintBoxesShowEveryTipFullSize) {
    for (const char* name : {UIName::HomeHintUI, UIName::MiniHintUI}) {
        SCOPED_TRACE(name);
        manager->ShowPanel(name, {}, nullptr).Forget();
        Frames(2);
        WaitForHintTips(name);
        Frames(2);
        BasePanel* panel = manager->GetPanel(name);
        ASSERT_NE(panel, nullptr);
        const ScreenBox card = OnScreen(panel->transform()->Find("Card"));
        const ScreenBox title = OnScreen(panel->transform()->Find("Card/Title"));
        std::vector<ScreenBox> rows;
        Transform* cardAt = panel->transform()->Find("Card");
        for (int i = 0; i < cardAt->childCount(); ++i)
            if (cardAt->GetChild(i)->Find("Icon")) rows.push_back(OnScreen(cardAt->GetChild(i)));
        ASSERT_EQ(rows.size(), 3u);
        for (size_t i = 0; i < rows.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_NEAR(rows[i].hi.x - rows[i].lo.x, 760 * LayoutScale(), 2.0f) << "grown to full width";
            EXPECT_NEAR(rows[i].hi.y - rows[i].lo.y, 170 * LayoutScale(), 2.0f) << "grown to full height";
            EXPECT_TRUE(rows[i].Inside(card, 20 * LayoutScale()));
            EXPECT_TRUE(rows[i].Clear(title));
            for (size_t j = i + 1; j < rows.size(); ++j)
                EXPECT_TRUE(rows[i].Clear(rows[j])) << "rows " << i << " and " << j;
        }
        if (Transform* finish = panel->transform()->Find("Card/Finish")) {
            for (const ScreenBox& row : rows)
                EXPECT_TRUE(row.Clear(OnScreen(finish)));
        }
        WritePng(Frame(), std::string("hint_tips_") + name);
        manager->HidePanel(name);
        Frames(2);
    }
}

// The pause box's buttons keep a margin from the card's edges: "Leave" does not sit on the bottom edge.
TEST_F(PanelRenderTest, PauseBoxButtonsKeepClearOfTheCardsEdges) {
    manager->ShowPanel(UIName::PauseUI, {}, nullptr).Forget();
    Frames(70);
    BasePanel* box = manager->GetPanel(UIName::PauseUI);
    ASSERT_NE(box, nullptr);
    const ScreenBox card = OnScreen(box->transform()->Find("Card"));
    const ScreenBox resume = OnScreen(box->transform()->Find("Card/Resume"));
    const ScreenBox leave = OnScreen(box->transform()->Find("Card/Home"));
    EXPECT_TRUE(resume.Inside(card, 40 * LayoutScale()));
    EXPECT_TRUE(leave.Inside(card, 40 * LayoutScale()))
        << "bottom margin " << (leave.lo.y - card.lo.y) / LayoutScale();
    EXPECT_TRUE(leave.Clear(resume));
    for (const char* row : {"Card/SoundRow", "Card/MusicRow", "Card/VibrationRow"})
        EXPECT_TRUE(resume.Clear(OnScreen(box->transform()->Find(row)))) << row;
}

// The pause box with sound and vibration off and music on: each row shows its own icon, a speaker
// whose waves give way to a red cross, the purple notes, a greyed phone with a red cross.
TEST_F(PanelRenderTest, PauseBoxDrawsEachSwitchsIconOnAndOff) {
    game->DataManager->SetSound(false);
    game->DataManager->SetBGM(true);
    game->DataManager->SetVIBRATES(false);
    manager->ShowPanel(UIName::PauseUI, {}, nullptr).Forget();
    Frames(70);
    auto* box = dynamic_cast<PauseUI*>(manager->GetPanel(UIName::PauseUI));
    ASSERT_NE(box, nullptr);
    Texture2D image = Frame();
    WritePng(image, "pause_switches_off");
    // Pixels of a kind inside an icon's square, the icon 92 wide at (300, y) of the 1080 x 1920 frame.
    const float scale = static_cast<float>(image.width()) / 1080.0f;
    auto count = [scale](const Texture2D& picture, float y, bool (*kind)(Color)) {
        int n = 0;
        for (float dy = -46; dy <= 46; dy += 2)
            for (float dx = -46; dx <= 46; dx += 2)
                if (kind(picture.GetPixel(static_cast<int>((300 + dx) * scale),
                                          static_cast<int>((y + dy) * scale))))
                    ++n;
        return n;
    };
    auto red = [](Color c) { return c.r > 0.8f && c.g < 0.5f && c.b < 0.45f; };
    auto teal = [](Color c) { return c.g > c.r + 0.2f && c.b > c.r + 0.2f; };
    auto purple = [](Color c) { return c.b > c.g + 0.15f && c.r > c.g + 0.05f; };
    const float sound = 960 + 190, music = 960 + 50, vibration = 960 - 90;
    EXPECT_GT(count(image, sound, red), 20) << "the speaker's cross";
    EXPECT_EQ(count(image, sound, teal), 0) << "no waves, the speaker greyed";
    EXPECT_GT(count(image, music, purple), 60) << "the notes";
    EXPECT_EQ(count(image, music, red), 0);
    EXPECT_GT(count(image, vibration, red), 20) << "the phone's cross";
    EXPECT_EQ(count(image, vibration, teal), 0) << "no shaking marks";
    // Switched on, the speaker shows its teal waves and no cross.
    box->SoundClick();
    Frames(2);
    Texture2D on = Frame();
    EXPECT_GT(count(on, sound, teal), 60);
    EXPECT_EQ(count(on, sound, red), 0);
}

}  // namespace
}  // namespace th::test
