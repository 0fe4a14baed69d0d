#include "guide/GuideStep.h"

#include <algorithm>
#include <string>
#include <vector>

#include "config/GlobalFunc.h"
#include "flow/GameManager.h"
#include "flow/HomeSceneManager.h"
#include "guide/GuideFactory.h"
#include "guide/GuideManager.h"
#include "level/furniture/MsgFuniturePut.h"
#include "platform/log/Debug.h"
#include "ui/UIManager.h"
#include "ui/UIName.h"

namespace th {

namespace {

// An event payload as the tables write it: a text stays itself, a number becomes its digits.
std::string PayloadText(const std::any& obj) {
    if (const auto* text = std::any_cast<std::string>(&obj)) return *text;
    if (const auto* text = std::any_cast<const char*>(&obj)) return *text ? *text : "";
    if (const auto* number = std::any_cast<int32_t>(&obj)) return std::to_string(*number);
    if (const auto* number = std::any_cast<int64_t>(&obj)) return std::to_string(*number);
    return {};
}

GuideParams Candidate(const char* type, std::string param) {
    return GuideParams{type, std::move(param)};
}

}  // namespace

std::shared_ptr<GuideStep> GuideStep::Create(GuideConfig* guide) {
    std::shared_ptr<GuideStep> step(new GuideStep(guide));
    step->Listen(true);
    return step;
}

GuideStep::GuideStep(GuideConfig* guide) : _guideConfig(guide) {}

GuideStep::~GuideStep() {
    Dispose();
}

void GuideStep::Listen(bool on) {
    if (listening_ == on) return;
    listening_ = on;
    // The bus goes with the game manager; a step outliving it has nothing left to leave.
    GameManager* game = GameManager::Instance.get();
    if (!on && !(game && game->GameEventManager)) return;
    using Handler = void (GuideStep::*)(const std::any&);
    const std::pair<GameEvent, Handler> handlers[] = {
        {GameEvent::EnterScene, &GuideStep::OnSceneEnter},
        {GameEvent::EnterLevel, &GuideStep::OnLevelEnter},
        {GameEvent::GuideButtonClick, &GuideStep::OnClickEvent},
        {GameEvent::FuniturePut, &GuideStep::OnFuniturePut},
        {GameEvent::FunitureClick, &GuideStep::OnFunitureClick},
        {GameEvent::LevelStepChange, &GuideStep::OnLevelStepChange},
        {GameEvent::FunitureGet, &GuideStep::OnFunitureGet},
        {GameEvent::GuideUIShow, &GuideStep::OnGuideUIShow},
    };
    for (const auto& [event, handler] : handlers) {
        ActionGameEvent listener(this, handler);
        if (on) {
            GlobalFunc::A(event, listener);
        } else {
            GlobalFunc::D(event, listener);
        }
    }
}

void GuideStep::Dispose() {
    Listen(false);
}

int32_t GuideStep::GetNextSub(int32_t subStepID) const {
    const std::vector<int32_t> ids = GlobalFunc::JArrayToType<int32_t>(_guideConfig->SubGuide);
    if (subStepID == 0) return ids.empty() ? 0 : ids.front();
    for (size_t i = 0; i < ids.size(); ++i) {
        if (ids[i] == subStepID) return i + 1 < ids.size() ? ids[i + 1] : 0;
    }
    return 0;
}

void GuideStep::Execute() {
    // Finishing starts the next guide, which replaces this step in the manager.
    std::shared_ptr<GuideStep> self = shared_from_this();
    for (;;) {
        _subStepID = GetNextSub(_subStepID);
        if (_subStepID == 0) {
            _baseGuide.reset();
            _guideConfig->Finished = 1;
            GuideManager::Instance().SaveGuide();
            Dispose();
            GuideManager::Instance().GetCurGuide();
            return;
        }
        const SubGuideConfig* record = _subGuideData.GetDataByID(_subStepID);
        _baseGuide = record ? GuideFactory::Instance().NewGuide(*record) : nullptr;
        if (_baseGuide) break;
        // A sub-step the game cannot show would hold the guide forever: it is left out.
        Debug::LogWarning("guide " + std::to_string(_guideConfig->ID) + ": sub-step " +
                          std::to_string(_subStepID) + " has no guide kind, skipped");
    }
    GuideParams trigger = _baseGuide->paramTrigger();
    if (trigger.Type == "1") CheckGuideTrigger(trigger);
}

bool GuideStep::isInMaskGuide() const {
    return _baseGuide && _baseGuide->IsMask() && _baseGuide->Status() == EGuideStatu::action;
}

void GuideStep::CheckGuideTrigger(const GuideParams& guideParams) {
    if (!_baseGuide || !_baseGuide->CheckGuideTrigger(guideParams)) return;
    if (startedIn_.empty())
        startedIn_ = scene_.empty() ? HomeSceneManager::Instance().curScene.scene.name() : scene_;
    _baseGuide->Status(EGuideStatu::action);
    ExcuteAsync(_baseGuide).Forget();
}

void GuideStep::CheckGuideDone(const GuideParams& guideParams) {
    if (!_baseGuide || !_baseGuide->CheckGuideDone(guideParams)) return;
    std::shared_ptr<GuideStep> self = shared_from_this();
    _baseGuide->Dispose();
    Execute();
}

Task<void> GuideStep::ExcuteAsync(std::shared_ptr<BaseGuide> kind) {
    std::weak_ptr<GuideStep> weak = weak_from_this();
    std::weak_ptr<BaseGuide> weakKind = kind;
    auto fail = [weak, weakKind] {
        std::shared_ptr<GuideStep> step = weak.lock();
        // Only the sub-step that failed moves the guide on.
        if (step && step->listening_ && step->_baseGuide == weakKind.lock()) step->BaseFailAction();
    };
    const bool ok = kind->Excute(fail);
    if (!ok) {
        if (_baseGuide == kind && listening_) Execute();
        co_return;
    }
    Task<bool> timer = kind->CheckDelay();
    const bool elapsed = co_await timer;
    std::shared_ptr<GuideStep> step = weak.lock();
    // A step that moved on meanwhile (or ended) is not moved again by an old timer.
    if (elapsed && step && step->listening_ && step->_baseGuide == kind) step->Execute();
}

void GuideStep::OnSceneEnter(const std::any& obj) {
    scene_ = PayloadText(obj);
    if (!startedIn_.empty() && scene_ != startedIn_) {
        PutAway(scene_);
        return;
    }
    CheckGuideTrigger(Candidate("2", scene_));
}

void GuideStep::PutAway(const std::string& enteredScene) {
    std::shared_ptr<GuideStep> self = shared_from_this();
    Debug::Log("guide " + std::to_string(_guideConfig->ID) + " left behind in " + startedIn_ +
               " at sub-step " + std::to_string(_subStepID) + "; put away");
    ClearScreen();
    _guideConfig->Finished = 1;
    GuideManager::Instance().SaveGuide();
    Dispose();
    GuideManager::Instance().GetCurGuide();
    // The next guide began during this scene's delivery, which it missed.
    GuideStep* next = GuideManager::Instance().curGuideStep();
    if (next && next != this) next->OnSceneEnter(enteredScene);
}

void GuideStep::ClearScreen() {
    if (_baseGuide) _baseGuide->Dispose();
    _baseGuide.reset();
    // A talk box stays until tapped, and a mask until its hole is: neither has anything left to show.
    if (UIManager* ui = UIManager::Instance.get()) {
        if (BasePanel* talk = ui->GetPanel(UIName::SteerUI)) talk->Close().Forget();
        if (ui->GetPanel(UIName::MaskUI)) ui->HidePanel(UIName::MaskUI);
    }
}

void GuideStep::OnLevelEnter(const std::any&) {}

void GuideStep::OnClickEvent(const std::any& obj) {
    std::shared_ptr<GuideStep> self = shared_from_this();
    const std::string key = PayloadText(obj);
    CheckGuideDone(Candidate("1", key));
    if (listening_) CheckGuideTrigger(Candidate("5", key));
}

void GuideStep::OnFuniturePut(const std::any& obj) {
    std::shared_ptr<GuideStep> self = shared_from_this();
    const auto* put = std::any_cast<MsgFuniturePut>(&obj);
    if (!put) {
        CheckGuideDone(Candidate("2", std::string()));
        return;
    }
    // A put answers to the surface alone ("BedTop"), the piece on it ("Pillow|BedTop") or the piece
    // put anywhere ("Pillow|"), so a line can end however the player places its piece. One put ends
    // at most one sub-step.
    const BaseGuide* waiting = _baseGuide.get();
    for (const std::string& param :
         {put->sPutName, put->sPieceName + "|" + put->sPutName, put->sPieceName + "|"}) {
        if (!listening_ || _baseGuide.get() != waiting) return;
        if (param.front() == '|') continue;  // no piece named: only the surface counts
        CheckGuideDone(Candidate("2", param));
    }
}

void GuideStep::OnFunitureClick(const std::any& obj) {
    CheckGuideDone(Candidate("3", PayloadText(obj)));
}

void GuideStep::OnLevelStepChange(const std::any& obj) {
    std::shared_ptr<GuideStep> self = shared_from_this();
    const GuideParams candidate = Candidate("3", PayloadText(obj));
    CatchUpWith(candidate);
    if (listening_) CheckGuideTrigger(candidate);
}

void GuideStep::CatchUpWith(const GuideParams& levelStep) {
    if (!_baseGuide) return;
    if (_baseGuide->paramTrigger() == levelStep) return;
    // The room is at a step a later sub-step opens with (a room resumed mid-way, or a step the player
    // reached before the guide got there): what lies between is already behind the player.
    const std::vector<int32_t> ids = GlobalFunc::JArrayToType<int32_t>(_guideConfig->SubGuide);
    auto at = std::find(ids.begin(), ids.end(), _subStepID);
    if (at == ids.end()) return;
    for (auto later = at + 1; later != ids.end(); ++later) {
        const SubGuideConfig* record = _subGuideData.GetDataByID(*later);
        if (!record || GuideParams::Parse(record->Trigger) != levelStep) continue;
        Debug::Log("guide " + std::to_string(_guideConfig->ID) + " picks up at sub-step " +
                   std::to_string(*later) + " for level step " + levelStep.Param);
        ClearScreen();
        _subStepID = *(later - 1);
        Execute();
        return;
    }
}

void GuideStep::OnFunitureGet(const std::any& obj) {
    CheckGuideTrigger(Candidate("4", PayloadText(obj)));
}

void GuideStep::OnGuideUIShow(const std::any& obj) {
    CheckGuideTrigger(Candidate("6", PayloadText(obj)));
}

}  // namespace th
