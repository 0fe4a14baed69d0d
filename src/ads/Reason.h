#pragma once

#include <cstdint>

namespace th {

// Why currency or items came or went, as analytics reports it (member name = reason text): gains
// 0 to 9, spendings 100 to 105. Nothing checks which group a call passes.
enum class Reason : int32_t {
    DailyReward = 0,
    LevelPassReward = 1,
    LevelPassRewardDouble = 2,
    VideoReward = 3,
    TaskReward = 4,
    LevelUpReward = 5,
    InGameReward = 6,
    LuckyWheelReward = 7,
    BuildingOutput = 8,
    TreasureReward = 9,
    Upgrade = 100,
    StorePurchase = 101,
    SpecialLevelCost = 102,
    BuyItem = 103,
    Unlock = 104,
    Use = 105,
};

}  // namespace th
