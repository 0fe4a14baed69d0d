#include "flow/MusicController.h"

#include "data/DataManager.h"
#include "flow/GameManager.h"
#include "platform/scene/ComponentRegistry.h"

namespace th {

TH_COMPONENT(MusicController);

void MusicController::Init() {
    GameManager* manager = GameManager::Instance.get();
    if (manager && manager->DataManager && manager->DataManager->BGM()) PlayBGM();
}

void MusicController::PlayBGM() {
    bgmPlaying_ = true;
}

void MusicController::StopBGM() {
    bgmPlaying_ = false;
}

}  // namespace th
