#pragma once

#include <any>
#include <cstdint>
#include <memory>
#include <string>

#include "guide/BaseGuide.h"
#include "guide/GuideConfig.h"
#include "guide/GuideData.h"
#include "guide/GuideParams.h"
#include "guide/SubGuideConfig.h"
#include "guide/SubGuideData.h"
#include "platform/async/Task.h"

namespace th {

// Runs one guide: walks its sub-steps in order, starting each on its trigger event and ending it on
// its done event or timer, then marks the guide finished, saves the table and lets the manager start
// the next guide. Listens to the game's event bus from construction until its last sub-step is done.
class GuideStep : public std::enable_shared_from_this<GuideStep> {
public:
    // `guide` is the manager's own record: Finished is written into the table the manager saves.
    static std::shared_ptr<GuideStep> Create(GuideConfig* guide);
    ~GuideStep();
    GuideStep(const GuideStep&) = delete;
    GuideStep& operator=(const GuideStep&) = delete;

    // Moves to the next sub-step, or finishes the guide.
    void Execute();
    bool Finished() const { return _guideConfig->Finished == 1; }
    bool isInMaskGuide() const;
    int32_t GetNextSub(int32_t subStepID) const;
    void CheckGuideTrigger(const GuideParams& guideParams);
    void CheckGuideDone(const GuideParams& guideParams);
    void BaseFailAction() { Execute(); }
    // Stops listening.
    void Dispose();

    int32_t subStepID() const { return _subStepID; }
    BaseGuide* currentKind() const { return _baseGuide.get(); }

private:
    explicit GuideStep(GuideConfig* guide);
    void Listen(bool on);
    Task<void> ExcuteAsync(std::shared_ptr<BaseGuide> kind);

    void OnSceneEnter(const std::any& obj);
    void OnLevelEnter(const std::any& obj);
    void OnClickEvent(const std::any& obj);
    void OnFuniturePut(const std::any& obj);
    void OnFunitureClick(const std::any& obj);
    void OnLevelStepChange(const std::any& obj);
    void OnFunitureGet(const std::any& obj);
    void OnGuideUIShow(const std::any& obj);
    // The player went on to another scene before the guide ended (tapped Play during the home's
    // welcome talk, say): what it shows closes and it counts as done, so nothing of it is left over
    // the new scene and the next guide starts there.
    void PutAway(const std::string& enteredScene);
    // A level step that a later sub-step of this guide opens with moves the guide on to that sub-step.
    void CatchUpWith(const GuideParams& levelStep);
    // Ends what the current sub-step shows, its talk box and mask included.
    void ClearScreen();

    GuideConfig* _guideConfig;
    SubGuideData _subGuideData;
    int32_t _subStepID = 0;
    std::shared_ptr<BaseGuide> _baseGuide;
    bool listening_ = false;
    // The content scene last entered, and the one the guide's first action showed in.
    std::string scene_;
    std::string startedIn_;
};

}  // namespace th
