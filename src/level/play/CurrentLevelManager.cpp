#include "level/play/CurrentLevelManager.h"

#include "level/drag/BaseFunitureRayCast.h"
#include "level/drag/CurrentLevelColliderManager.h"
#include "level/drag/Raycaster.h"
#include "level/furniture/LevelEffect.h"
#include "level/play/CurrentLevelSaver.h"
#include "level/play/LevelContext.h"
#include "platform/core/Engine.h"
#include "platform/scene/ComponentRegistry.h"

namespace th {

TH_COMPONENT(CurrentLevelManager, MoveSpeed, Collider, Saver, Effect);

namespace {

void ForgetInstanceOnReset() {
    static const bool hooked = [] {
        Engine::AddResetHook([] { CurrentLevelManager::Instance = nullptr; });
        return true;
    }();
    (void)hooked;
}

}  // namespace

void CurrentLevelManager::Awake() {
    ForgetInstanceOnReset();
    Instance = this;
}

void CurrentLevelManager::Start() {
    if (!_raycaster) _raycaster = std::make_shared<Raycaster>();
}

void CurrentLevelManager::OnDestroy() {
    if (Instance.get() == this) Instance = nullptr;
}

void CurrentLevelManager::FinishStep() {
    if (_context) _context->FinishStep();
}

}  // namespace th
