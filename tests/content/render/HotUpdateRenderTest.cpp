#include <cmath>
#include <string>

#include "GlFixture.h"
#include "content/HotUpdatePanel.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/scene/PrefabLibrary.h"
#include "platform/scene/SceneFiles.h"
#include "platform/ui/RectTransform.h"

namespace th::test {
namespace {

using State = HotUpdateManager::UpdateState;

// The shipped update screen drawn over a plain camera at the game's 540×960.
class HotUpdateRenderTest : public GlFixture {
protected:
    void SetUp() override {
        GlFixture::SetUp();
        if (IsSkipped()) return;
        SceneFiles::Install();
        MakeHeadOnCamera(Color::black());
        GameObject* go = PrefabLibrary::Instantiate("UI/HotUpdateUI/HotUpdateUI");
        ASSERT_NE(go, nullptr);
        panel = go->GetComponent<HotUpdatePanel>();
        ASSERT_NE(panel, nullptr);
        Frames(1);
    }
    // The screen pixel of a widget between its left edge and its label.
    static Color LeftOf(const Texture2D& image, Component* widget) {
        RectTransform* rt = widget->GetComponent<RectTransform>();
        Vector3 p = rt->position();
        float width = rt->rect().width * rt->lossyScale().x;
        return image.GetPixel(static_cast<int>(p.x - width * 0.4f), static_cast<int>(p.y));
    }
    // Pixel of the bar at a fraction of its width.
    static Color BarAt(const Texture2D& image, Image* fill, float fraction) {
        RectTransform* rt = fill->GetComponent<RectTransform>();
        Vector3 p = rt->position();
        float width = rt->rect().width * rt->lossyScale().x;
        return image.GetPixel(static_cast<int>(p.x - width / 2 + width * fraction), static_cast<int>(p.y));
    }

    HotUpdatePanel* panel = nullptr;
};

TEST_F(HotUpdateRenderTest, DownloadingShowsAFilledBarAndFailingShowsTheRetryButton) {
    HotUpdatePanel::View downloading{State::DownloadingContent, 5 * 1024 * 1024, 12 * 1024 * 1024 + 614400,
                                     850.0 * 1024};
    panel->Display(downloading);
    Frames(1);
    Texture2D shot = Frame();
    WritePng(shot, "hot_update_downloading");
    ExpectNotBlank(shot, 8);
    EXPECT_EQ(panel->SizeText->text, "Update size: 12.59 MB");
    EXPECT_EQ(panel->ProgressText->text, "5 MB / 12.59 MB");
    EXPECT_EQ(panel->SpeedText->text, "850 KB/s");
    // Filled on the left of the bar (about 40 %), the empty track on the right.
    Color filled = BarAt(shot, panel->ProgressFill.get(), 0.2f);
    Color empty = BarAt(shot, panel->ProgressFill.get(), 0.8f);
    EXPECT_GT(filled.g - filled.r, 0.2f) << "the filled part is the green of the bar";
    EXPECT_GE(empty.r, empty.g) << "the empty part is the warm light track";
    EXPECT_FALSE(panel->RetryButton->activeSelf());

    HotUpdatePanel::View failed = downloading;
    failed.state = State::Failed;
    panel->Display(failed);
    Frames(1);
    Texture2D paused = Frame();
    WritePng(paused, "hot_update_failed");
    ASSERT_TRUE(panel->RetryButton->activeSelf());
    // The retry button is the warm orange of the game's buttons.
    Color button = LeftOf(paused, panel->RetryButton->transform());
    EXPECT_GT(button.r, 0.8f);
    EXPECT_LT(button.b, 0.5f);
    EXPECT_EQ(panel->SpeedText->text, "");
}

}  // namespace
}  // namespace th::test
