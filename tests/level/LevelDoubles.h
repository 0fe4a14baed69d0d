#pragma once

#include <string>
#include <vector>

#include "level/play/FunitureSlotButton.h"
#include "level/play/LevelBrush.h"
#include "level/play/LevelHud.h"
#include "platform/core/Ptr.h"

namespace th {
class Button;
}

namespace th::test {

// The level HUD as the tests see it: every refresh is kept, and its finish button (when it has one)
// advances the level as the real one does.
class RecordingHud : public LevelHud {
public:
    Ptr<th::Button> FinishButton;
    struct StarEffect {
        float xScale, yScale;
        bool bCorrect;
    };
    int inits = 0;
    std::vector<LevelUIData> refreshes;
    int starShows = 0;
    std::vector<StarEffect> starEffects;

    RecordingHud() = default;
    RecordingHud(const RecordingHud&) = default;

    void Init() override { ++inits; }
    void RefreshUI(const LevelUIData& levelUIData) override { refreshes.push_back(levelUIData); }
    void SetStarShow() override { ++starShows; }
    void ShowStarEffect(float xScale, float yScale, bool bCorrect) override {
        starEffects.push_back({xScale, yScale, bCorrect});
    }

protected:
    void Start() override;
};

// A slot button that records which finished look it was asked for.
class RecordingSlotButton : public FunitureSlotButton {
public:
    std::vector<std::string> calls;

    RecordingSlotButton() = default;
    RecordingSlotButton(const RecordingSlotButton&) = default;

    void ShowFinish() override { calls.push_back("ShowFinish"); }
    void ChangeStateToFinish() override { calls.push_back("ChangeStateToFinish"); }

protected:
    bool receivesUpdates() const override { return false; }
};

// A brush that keeps its record as it was given.
class RecordingBrush : public LevelBrush {
public:
    int inits = 0;

    RecordingBrush() = default;
    RecordingBrush(const RecordingBrush&) = default;

    void Init(const BrushManagerSaver& managerSaver) override {
        ++inits;
        ManagerSaver = managerSaver;
    }

protected:
    bool receivesUpdates() const override { return false; }
};

}  // namespace th::test
