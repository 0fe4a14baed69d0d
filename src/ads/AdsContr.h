#pragma once

#include <cstdint>
#include <string>

#include "ads/AdsInfoSetting.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ptr.h"

namespace th {

// The ads controller: one long-lived object that owns the game's advertisements and marks gameplay
// time for their pacing. Until the ad network is connected no ad loads (RequestAds waits for the
// network's initialisation), while the pacing marks and the settings already work.
class AdsContr : public Behaviour {
public:
    // The live controller; a second one deactivates and destroys itself when it wakes.
    static inline Ptr<AdsContr> INSTANCE;

    // Pacing values shared by the whole app.
    static inline float INTER_ADS = 30.0f;
    static inline int32_t START_ADS_LV = 3;
    static inline float AFK_ADS = 30.0f;
    static inline float FORCE_ADS = 300.0f;
    // True while a level or the home is played by a player with a finished level.
    static inline bool isgameplay = false;

    // Ad unit ids: set with the scene, or taken from the settings when empty.
    std::string _adBannerId;
    std::string _adInterstitialId;
    std::string _adRewardedId;
    std::string _adAppOpenId;
    float ForceEnterGameCd = 5.0f;
    bool MobileAdsIsInitialized = false;
    bool IsDebug = true;
    th::AdsInfoSetting AdsInfoSetting;
    bool isNext = false;

    // Gameplay marks: the home opens or closes, a level's scene has loaded or the level is left.
    static void HomeStart();
    static void HomeEnd();
    static void LevelStart(int32_t level);
    static void LevelEnd(int32_t level);

    // Starts loading every ad kind that is not ready to show; nothing before the ad network is up.
    void RequestAds();
    void SetAdsId();
    std::string GaSdkName() const { return "admob"; }
    // Both mark the start screen's window as passed and make sure the settings are loaded.
    void LoadNext();
    void DestroyAd();

protected:
    void Awake() override;
    void Start() override;
};

}  // namespace th
