#include <gtest/gtest.h>

#include "GlFixture.h"
#include "UIFixture.h"
#include "ui/MainPanel.h"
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

}  // namespace
}  // namespace th::test
