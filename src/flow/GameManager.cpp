#include "flow/GameManager.h"

#include "data/DataManager.h"
#include "flow/MusicController.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"

namespace th {

GameManager::GameManager(const GameManager& other)
    : Behaviour(other),
      DebugMode(other.DebugMode),
      test(other.test),
      DataManager(other.DataManager),
      MusicController(other.MusicController) {}

void GameManager::Awake() {
    if (Instance && Instance.get() != this) {
        Object::Destroy(gameObject());
        return;
    }
    Instance = this;
    SceneManager::DontDestroyOnLoad(gameObject());
    Application::SetTargetFrameRate(60);
}

th::GameEventManager& GameManager::CreateEventBus() {
    if (!GameEventManager) GameEventManager = std::make_unique<th::GameEventManager>();
    return *GameEventManager;
}

void GameManager::Update() {
    if (GameEventManager) GameEventManager->Update();
}

}  // namespace th
