/*
 * Plays effects, background music and vibration according to the player's saved switches. The
 * effect methods all go through PlayEffect, which checks the sound switch, while PlayBGM and
 * StopBGM pass the request to the MusicItem on the BGM object without checking anything.
 */
#include "flow/MusicController.h"

#include "data/DataManager.h"
#include "flow/GameManager.h"
#include "flow/MusicItem.h"
#include "platform/audio/Handheld.h"
#include "platform/scene/ComponentRegistry.h"

namespace th {

TH_COMPONENT(MusicController, ClickButon, Win, Wrong, BGM, Choose, PutDown, AddStar, Drawers, RemoveEffect,
             UpdateFUniture, ChangeFunitureEffect, GetFormBoxEffect);

namespace {

// Looked up for each sound instead of cached, so a changed switch counts from the next call. Null
// means there is no player data yet, which callers treat as switched off.
const DataManager* SavedPlayerData() {
    GameManager* manager = GameManager::Instance.get();
    return manager ? manager->DataManager.get() : nullptr;
}

}  // namespace

void MusicController::Init() {
    const DataManager* data = SavedPlayerData();
    if (data && data->BGM()) PlayBGM();
}

void MusicController::PlayBGM() {
    // Records the request even when the BGM object or its MusicItem is missing.
    bgmPlaying_ = true;
    if (MusicItem* item = BGM ? BGM->GetComponent<MusicItem>() : nullptr) item->Play();
}

void MusicController::StopBGM() {
    bgmPlaying_ = false;
    if (MusicItem* item = BGM ? BGM->GetComponent<MusicItem>() : nullptr) item->Stop();
}

// The switch is read only when an effect starts; turning it off does not cut one already sounding.
// A source left unset is skipped.
void MusicController::PlayEffect(AudioSource* source) const {
    const DataManager* data = SavedPlayerData();
    if (!source || !data || !data->Sound()) return;
    source->Play();
}

void MusicController::PlayClickButon() {
    PlayEffect(ClickButon);
}
void MusicController::PlayWin() {
    PlayEffect(Win);
}
void MusicController::PlayWrong() {
    PlayEffect(Wrong);
}
void MusicController::PlayChoose() {
    PlayEffect(Choose);
}
void MusicController::PlayPutDown() {
    PlayEffect(PutDown);
}
void MusicController::PlayAddStar() {
    PlayEffect(AddStar);
}
void MusicController::PlayDrawers() {
    PlayEffect(Drawers);
}
void MusicController::PlayRemoveEffectVoice() {
    PlayEffect(RemoveEffect);
}
void MusicController::PlayUpdateFUnitureEffectVoice() {
    PlayEffect(UpdateFUniture);
}
void MusicController::PlayChangeFunitureEffectVoice() {
    PlayEffect(ChangeFunitureEffect);
}
void MusicController::PlayGetFormBoxEffectVoice() {
    PlayEffect(GetFormBoxEffect);
}

void MusicController::PlayVirture() {
    const DataManager* data = SavedPlayerData();
    if (data && data->VIBRATES()) Handheld::Vibrate();
}

// Static, so a button needs no reference to the controller; without a game manager the click is
// silent.
void MusicController::Click() {
    GameManager* manager = GameManager::Instance.get();
    if (manager && manager->MusicController) manager->MusicController->PlayClickButon();
}

}  // namespace th
