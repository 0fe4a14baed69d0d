#pragma once

namespace th {

// Panel names: each is the panel's asset key ("UI/" + name + "/" + name) and its key in the panel
// manager.
class UIName {
public:
    static constexpr const char* HomePanel = "HomePanel";
    static constexpr const char* PauseUI = "PauseUI";
    static constexpr const char* GameEendingUI = "GameEendingUI";
    static constexpr const char* LevelFinishWinUI = "LevelFinishWinUI";
    static constexpr const char* AccomplishmentUI = "AccomplishmentUI";
    static constexpr const char* SteerUI = "SteerUI";
    static constexpr const char* MaskUI = "MaskUI";
    static constexpr const char* MiniHintUI = "MiniHintUI";
    static constexpr const char* HomeUI = "HomeUI";
    static constexpr const char* DebugUI = "DebugUI";
    static constexpr const char* HomeHintUI = "HomeHintUI";
    static constexpr const char* OPUI = "OPUI";
};

}  // namespace th
