#pragma once

#include <cstdint>

namespace th {

// What a rewarded advertisement is watched for; each has its analytics placement text
// (AdsContr::GetGAPlacementByRewardType).
enum class RewardType : int32_t {
    Null = 0,
    GetMoney = 1,
    DoubleMoney = 2,
    Upgrade = 3,
    GetSkin = 4,
    Revive = 5,
    SkinProgress = 6,
    Test = 7,
    GetItem = 8,
    GetSpeed = 9,
    GetVIP = 10,
    ChangeCar = 11,
};

}  // namespace th
