#include "flow/MusicController.h"

#include "data/DataManager.h"
#include "flow/GameManager.h"

namespace th {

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
