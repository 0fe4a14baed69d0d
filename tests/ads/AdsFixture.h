#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ads/AdsContr.h"
#include "config/TempDataFolder.h"
#include "platform/core/SceneManager.h"
#include "platform/log/LogCapture.h"
#include "platform/scene/FileAssetResolver.h"
#include "platform/scene/SceneAssets.h"
#include "platform/scene/SceneFiles.h"
#include "platform/sdk/Sdk.h"
#include "platform/sdk/ads/TestAdNetwork.h"
#include "platform/sdk/analytics/LocalAnalytics.h"
#include "platform/sdk/bridge/AndroidBridge.h"
#include "platform/sdk/bridge/DesktopBridges.h"
#include "support/EngineFixture.h"

namespace th::test {

// The tests' scenes first, then the shipped assets (the test ads' prefabs, sprites, fonts).
class AdsFixtureResolver : public FileAssetResolver {
public:
    std::optional<AssetText> LoadText(AssetType type, std::string_view key, std::string& error) override {
        std::string ignored;
        if (auto text = fixtures_.LoadText(type, key, ignored)) return text;
        return FileAssetResolver::LoadText(type, key, error);
    }
    bool Exists(AssetType type, std::string_view key, std::string& error) override {
        std::string ignored;
        return fixtures_.Exists(type, key, ignored) || FileAssetResolver::Exists(type, key, error);
    }

private:
    FileAssetResolver fixtures_{TH_ADS_FIXTURES};
};

// A data folder, the desktop SDK stand-ins (an ad network answering at once, the local analytics
// service, the Android bridges) and, with LoadWorld, the ads objects of the main scene.
class AdsFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        SceneAssets::SetResolver(std::make_shared<AdsFixtureResolver>());
        SceneFiles::Install();
        InstallSdk(Settings(), "");
    }
    void TearDown() override {
        EngineFixture::TearDown();
        SceneAssets::SetResolver(nullptr);
    }

    // A fresh engine with fresh stand-ins, for tables of whole runs.
    void Restart() {
        Engine::Reset();
        SceneFiles::Install();
        InstallSdk(Settings(), "");
        logs.Clear();
    }
    static TestAdSettings Settings() {
        TestAdSettings settings;
        settings.initLatencyMs = 0;
        for (TestAdUnitSettings* unit :
             {&settings.banner, &settings.interstitial, &settings.rewarded, &settings.appOpen})
            unit->latencyMs = 0;
        return settings;
    }
    void InstallSdk(const TestAdSettings& settings, const std::string& advertisingId) {
        network = std::make_shared<TestAdNetwork>(settings);
        analytics = std::make_shared<LocalAnalytics>(AnalyticsSettings{}, folder.path());
        AndroidBridge::Clear();
        std::weak_ptr<LocalAnalytics> weak = analytics;
        DesktopBridges::Install(advertisingId, [weak](Json call) {
            if (auto ga = weak.lock()) ga->Record("track_bridge", std::move(call));
        });
        Sdk::Install(network, analytics);
    }

    // Loads the ads world; with `ready`, runs until the network is up and every ad kind is loaded.
    AdsContr* LoadWorld(bool ready = true) {
        SceneManager::LoadScene("scenes/AdsWorld");
        Frames(1);
        AdsContr* ads = AdsContr::INSTANCE.get();
        EXPECT_NE(ads, nullptr) << ::testing::PrintToString(logs.messages());
        if (ads && ready) {
            for (int i = 0; i < 100 && !(ads->RewardedAdsIsReady() && ads->InterstitialAdIsReady() &&
                                         ads->AppOpenAdIsReady() && ads->BannerIsReady());
                 ++i)
                Pump(1);
            EXPECT_TRUE(ads->RewardedAdsIsReady());
        }
        return ads;
    }
    // Frames, each followed by the network's answers (which reach the game in the next frame).
    void Pump(int frames) {
        for (int i = 0; i < frames; ++i) {
            Engine::Step();
            network->WaitIdle();
        }
    }
    void PumpSeconds(float seconds) { Pump(static_cast<int>(seconds * 60.0f + 0.5f)); }

    // The analytics events written so far, of one category.
    std::vector<Json> Events(const std::string& category) const {
        std::vector<Json> events;
        std::istringstream lines(folder.Read(LocalAnalytics::kEventsFile).value_or(""));
        for (std::string line; std::getline(lines, line);) {
            Json event = Json::parse(line);
            if (event["category"] == category) events.push_back(event);
        }
        return events;
    }
    int Count(const std::string& line) const {
        int n = 0;
        for (const std::string& message : logs.messages())
            if (message == line) ++n;
        return n;
    }

    TempDataFolder folder;
    LogCapture logs;
    std::shared_ptr<TestAdNetwork> network;
    std::shared_ptr<LocalAnalytics> analytics;
};

}  // namespace th::test
