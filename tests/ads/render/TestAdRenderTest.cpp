#include <memory>
#include <string>

#include "GlFixture.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/sdk/ads/TestAdNetwork.h"
#include "platform/sdk/ads/TestAdOverlay.h"
#include "platform/sdk/ads/TestAdPresenter.h"
#include "platform/ui/Text.h"

namespace th::test {
namespace {

// The test ads as the player sees them in the window, over a plain game-coloured backdrop.
class TestAdRenderTest : public GlFixture {
protected:
    void SetUp() override {
        GlFixture::SetUp();
        if (IsSkipped()) return;
        MakeHeadOnCamera(kBackdrop);
        TestAdSettings settings;
        settings.initLatencyMs = 0;
        for (TestAdUnitSettings* unit : {&settings.banner, &settings.interstitial, &settings.rewarded, &settings.appOpen})
            unit->latencyMs = 0;
        network = std::make_shared<TestAdNetwork>(settings);
    }
    void TearDown() override {
        network.reset();
        GlFixture::TearDown();
    }
    std::shared_ptr<FullScreenAd> Show(AdFormat format) {
        std::shared_ptr<FullScreenAd> loaded;
        network->Load(format, "th-test-unit", [&](std::shared_ptr<FullScreenAd> ad, const AdError*) { loaded = ad; });
        network->WaitIdle();
        EXPECT_TRUE(loaded);
        if (loaded) loaded->Show([](Reward) {});
        return loaded;
    }
    // Screen pixel in reference units (1080 x 1920, y down) of the 540 x 960 frame.
    static Color Pixel(const Texture2D& image, int x, int y) { return image.GetPixel(x / 2, 959 - y / 2); }

    static constexpr Color kBackdrop{0.956863f, 0.901961f, 0.839216f, 1.0f};
    static constexpr Color kCream{1.0f, 0.956863f, 0.886275f, 1.0f};
    std::shared_ptr<TestAdNetwork> network;
};

TEST_F(TestAdRenderTest, AnInterstitialCoversTheGameWithItsCardAndCloseButton) {
    if (IsSkipped()) return;
    auto ad = Show(AdFormat::Interstitial);
    Frames(70);  // past the moment before the close button shows
    Texture2D image = Frame();
    WritePng(image, "ads_interstitial");
    ExpectColorNear(Pixel(image, 540, 620), kCream, 0.1f);  // the card
    Color corner = Pixel(image, 40, 1880);                    // the dimmed game
    EXPECT_LT(corner.r + corner.g + corner.b, 0.8f);
    Color close = Pixel(image, 990, 140);  // the close button, top right (below its cross)
    EXPECT_GT(close.r + close.g + close.b, 2.5f);
}

TEST_F(TestAdRenderTest, ARewardedAdFillsItsBarAsItCountsDown) {
    if (IsSkipped()) return;
    auto ad = Show(AdFormat::Rewarded);
    Frames(150);  // half of its five seconds
    Texture2D image = Frame();
    WritePng(image, "ads_rewarded_half");
    ASSERT_NE(TestAdPresenter::current(), nullptr);
    EXPECT_EQ(TestAdPresenter::current()->countdown->text, "Reward in 3");
    // The bar across the card's lower part: filled (green) on the left, empty (tan) on the right.
    Color filled = Pixel(image, 300, 1420);
    Color empty = Pixel(image, 800, 1420);
    EXPECT_GT(filled.g, filled.r + 0.2f);
    EXPECT_GT(empty.r, empty.g);
    EXPECT_LT(Pixel(image, 990, 140).r, 0.5f);  // no close button before the reward
    Frames(160);
    Texture2D done = Frame();
    WritePng(done, "ads_rewarded_done");
    EXPECT_TRUE(TestAdPresenter::current()->closable());
    Color full = Pixel(done, 800, 1420);
    EXPECT_GT(full.g, full.r + 0.2f);
    EXPECT_GT(Pixel(done, 990, 140).r, 0.9f);  // its close button is there now
}

TEST_F(TestAdRenderTest, ABannerIsAStripAlongTheBottom) {
    if (IsSkipped()) return;
    auto banner = network->CreateBanner("th-test-banner", AdPosition::Bottom);
    banner->LoadAd();
    network->WaitIdle();
    Frames(2);
    Texture2D image = Frame();
    WritePng(image, "ads_banner");
    ExpectColorNear(Pixel(image, 540, 960), kBackdrop, 0.03f);  // the game above it
    Color strip = Pixel(image, 700, 1900);
    EXPECT_LT(strip.r, 0.3f);
    EXPECT_GT(strip.b, strip.r);
    banner->Destroy();
}

}  // namespace
}  // namespace th::test
