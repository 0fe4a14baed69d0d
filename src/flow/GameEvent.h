#pragma once

#include <cstdint>

namespace th {

// The ids of the game's event bus. The payload that goes with each id is described beside it.
enum class GameEvent : int32_t {
    None = 0,
    BackToMap = 1,
    LevelUIAddProgress = 2,
    OrganizeBoxRemove = 3,
    CoinNotEnough = 4,  // MoneyType that was short
    EnterScene = 5,     // std::string: name of the scene just entered
    EnterLevel = 6,
    GuideButtonClick = 7,       // std::string: binding key of the pressed guide button
    FuniturePut = 8,            // MsgFuniturePut
    FunitureClick = 9,          // std::string: name of the clicked piece
    LevelStepChange = 10,       // int32_t: the new LevelStep
    FunitureGet = 11,           // std::string: name of the piece an organize box handed out
    HomeUIFunitureClick = 12,   // HomeUpgrade*
    HomeUIRefresh = 13,         // HomUI::UIData
    HomeUIFunitureUnlock = 14,  // HomeUpgrade*
    HomeUINewFunitureSet = 15,  // HomUI::AddPro
    GuideUIShow = 16,           // std::string: "FChoose" + home-upgrade object name
};

}  // namespace th
