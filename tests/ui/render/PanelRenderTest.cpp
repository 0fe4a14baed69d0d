#include <gtest/gtest.h>

#include "GlFixture.h"
#include "UIFixture.h"
#include "data/DataManager.h"
#include "ui/MainPanel.h"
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
        Texture2D image = Frame();
        WritePng(image, std::string("panel_") + name);
        ExpectNotBlank(image, 32);
        manager->HidePanel(name);
    }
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
