/*
 * Keeps the single guide manager, which runs one guide at a time and maps keys to the objects
 * guides point at. Init loads the arrow and the opening panel asset, then starts the first
 * unfinished guide. The manager can be destroyed while a load is pending, so each coroutine holds
 * a shared alive flag and checks it after a wait before touching members.
 */
#include "guide/GuideManager.h"

#include <memory>

#include "content/ResourceManager.h"
#include "level/play/LevelServices.h"
#include "platform/assets/SceneFileAsset.h"
#include "platform/core/Engine.h"
#include "platform/core/Instantiate.h"
#include "platform/log/Debug.h"

namespace th {

namespace {

std::unique_ptr<GuideManager>& Slot() {
    static std::unique_ptr<GuideManager> instance;
    return instance;
}

}  // namespace

GuideManager& GuideManager::Instance() {
    // The flag outlives the instance, so a manager made again after a reset does not add a second
    // hook.
    static bool resetHookAdded = false;
    if (!resetHookAdded) {
        resetHookAdded = true;
        Engine::AddResetHook([] { Slot().reset(); });
    }
    if (!Slot()) Slot().reset(new GuideManager());
    return *Slot();
}

GuideManager::GuideManager() {
    // The query goes through the slot instead of capturing this, so it answers false while no
    // manager is stored.
    LevelServices::SetMaskGuideQuery([] { return Slot() && Slot()->isInMaskGuide(); });
}

GuideManager::~GuideManager() {
    *alive_ = false;
    LevelServices::SetMaskGuideQuery(nullptr);
}

Task<void> GuideManager::Init() {
    std::shared_ptr<bool> alive = alive_;
    co_await InitRes();
    if (!*alive) co_return;
    GetCurGuide();
}

void GuideManager::GetCurGuide() {
    _curGuideID = _guideData.GetCurGuideID();
    if (_curGuideID != 0) guide(_curGuideID);
}

void GuideManager::guide(int32_t id) {
    Debug::Log("excute guide" + std::to_string(id));
    // An unfinished step blocks a new guide; a finished one is simply replaced.
    if (_curGuideStep && !_curGuideStep->Finished()) {
        Debug::LogError("guide" + std::to_string(id) + " not finished");
        return;
    }
    GuideConfig* record = _guideData.GetDataByID(id);
    if (!record) return;
    std::shared_ptr<GuideStep> step = GuideStep::Create(record);
    // Stored before it executes, so code reached from Execute already finds it as the current
    // step; the local pointer keeps it alive even if the member is replaced meanwhile.
    _curGuideStep = step;
    step->Execute();
}

void GuideManager::SaveGuide() {
    _guideData.SaveData();
}

Task<void> GuideManager::InitRes() {
    std::shared_ptr<bool> alive = alive_;
    Ptr<GameObject> arrow = co_await ResourceManager::Instance()->LoadEffect(kArrowEffect);
    if (!*alive) co_return;
    _guideArrow = arrow;
    if (arrow) arrow->SetActive(false);
    ContentHandle handle = co_await ResourceManager::Instance()->LoadAsset<SceneFileAsset>(kOpeningPanelKey);
    if (!*alive) {
        // No member will hold this handle for UnloadOPRes, so it is released on the spot.
        handle.Release();
        co_return;
    }
    OPHandle = handle;
}

GameObject* GuideManager::newGuideArrow() const {
    if (!_guideArrow) return nullptr;
    return Instantiate(_guideArrow.get(), _guideArrow->transform()->parent(), true);
}

void GuideManager::UnloadOPRes() {
    if (OPHandle.IsValid()) ResourceManager::Instance()->UnloadAsset(OPHandle);
    // Cleared so that a second call does not unload the same handle again.
    OPHandle = {};
}

void GuideManager::AddGuideBtn(const std::string& idx, GameObject* goGuide) {
    // A later object under the same key replaces the earlier one.
    _guideBtns[idx] = goGuide;
}

void GuideManager::DelGuideBtn(const std::string& idx) {
    _guideBtns.erase(idx);
}

GameObject* GuideManager::GetGuideObj(const std::string& guideIDX) const {
    auto found = _guideBtns.find(guideIDX);
    return found == _guideBtns.end() ? nullptr : found->second.get();
}

}  // namespace th
