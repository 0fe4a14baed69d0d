/*
 * Runs the update screen against a real download that breaks halfway. The fixture starts the
 * loopback server, instantiates the screen from its template and keeps a Ptr to its panel. The
 * test steps the update while reading the texts, the bar and the retry button, lets the link drop,
 * clicks retry and waits for the screen to close itself. The screen is never told anything
 * directly: it has to follow the manager's state.
 */
#include <gtest/gtest.h>

#include <string>

#include "HotUpdateFixture.h"
#include "content/HotUpdatePanel.h"
#include "platform/core/GameObject.h"
#include "platform/scene/PrefabLibrary.h"
#include "platform/scene/SceneFiles.h"
#include "platform/ui/Button.h"

using namespace th;
using State = HotUpdateManager::UpdateState;

namespace {

// The shipped update screen over a real update from the loopback content server.
class HotUpdatePanelTest : public test::HotUpdateFixture {
protected:
    void SetUp() override {
        HotUpdateFixture::SetUp();
        SceneFiles::Install();
        GameObject* go = PrefabLibrary::Instantiate("UI/HotUpdateUI/HotUpdateUI");
        // A failed ASSERT in SetUp keeps the test body from running, so the test can use the panel
        // without checking it.
        ASSERT_NE(go, nullptr);
        panel = go->GetComponent<HotUpdatePanel>();
        ASSERT_NE(panel, nullptr);
        Frames(1);
    }
    // A text that is not wired up gives "<missing>", which fails a comparison with a readable
    // message instead of dereferencing null.
    std::string Shown(const Ptr<Text>& text) const { return text ? text->text : "<missing>"; }

    // Turns null when the screen is destroyed, which is how the test sees it close.
    Ptr<HotUpdatePanel> panel;
};

TEST_F(HotUpdatePanelTest, ShowsSizeBytesAndSpeedOffersARetryAndClosesWhenDone) {
    ContentFault trickle;
    // 30000 bytes in pieces of 4096 make about eight pieces, 8 ms apart, which gives the screen
    // time to show partial progress and a speed before the link drops.
    trickle.chunkBytes = 4096;
    trickle.chunkDelayMs = 8;
    trickle.dropAfterBytes = 30000;
    trickle.times = 1;
    server->SetFault(PricesPath(), trickle);
    Task<void> update = Manager().CheckForCatalogUpdatesAsync();
    std::string total = HotUpdateManager::FormatSize(RemoteBytes());
    // Speed and partial progress need not show at every step, so each flag stays true once it has
    // been seen.
    bool sawSpeed = false, sawPart = false;
    ASSERT_TRUE(test::StepUntil([&] {
        if (Manager().CurrentState() == State::DownloadingContent) {
            EXPECT_EQ(Shown(panel->SizeText), "Update size: " + total);
            EXPECT_FALSE(panel->RetryButton->activeSelf());
            sawSpeed = sawSpeed || Shown(panel->SpeedText).ends_with("/s");
            // The bounds keep an empty or full bar from counting as partial progress.
            float fill = panel->ProgressFill->fillAmount();
            sawPart = sawPart ||
                      (fill > 0.05f && fill < 0.95f && Shown(panel->ProgressText).ends_with(" / " + total));
        }
        return update.IsCompleted();
    }));
    EXPECT_TRUE(sawSpeed);
    EXPECT_TRUE(sawPart);
    // The link dropped: the screen says so and offers a retry.
    ASSERT_EQ(Manager().CurrentState(), State::Failed);
    EXPECT_EQ(Shown(panel->TitleText), "Download paused");
    EXPECT_TRUE(panel->RetryButton->activeSelf());
    EXPECT_FALSE(Shown(panel->ErrorText).empty());
    EXPECT_EQ(Shown(panel->SpeedText), "");

    // The click starts the retry inside the panel and gives the test no task to wait for, so it
    // waits for the state instead.
    panel->RetryButton->GetComponent<Button>()->onClick.Invoke();
    ASSERT_TRUE(test::StepUntil([&] { return Manager().CurrentState() == State::Completed; }));
    EXPECT_EQ(Shown(panel->TitleText), "All set!");
    EXPECT_EQ(panel->ProgressFill->fillAmount(), 1.0f);
    // The retry measured only what was still missing.
    std::string rest = HotUpdateManager::FormatSize(Manager().TotalDownloadSize());
    EXPECT_EQ(Shown(panel->ProgressText), rest + " / " + rest);
    EXPECT_FALSE(panel->RetryButton->activeSelf());
    // closeDelay is turned into frames at 60 a second with 5 to spare; a delay of 2 would give 125
    // frames.
    Frames(static_cast<int>(panel->closeDelay * 60) + 5);
    EXPECT_FALSE(panel) << "the finished screen closes itself";
}

}  // namespace
