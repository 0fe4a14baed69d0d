/*
 * Keeps the list of starred piece ids in the level save and the star count in the player data in
 * step. AddStar and SubStar edit the list first, Recount then derives the count from the whole
 * list, and Refresh updates the HUD last. The count is never adjusted by one, so a piece can come
 * or go without the stars changing.
 */
#include "level/furniture/LevelStars.h"

#include <algorithm>
#include <vector>

#include "data/DataManager.h"
#include "flow/GameManager.h"
#include "level/boxes/OrganizeBox.h"
#include "level/play/CurrentLevelManager.h"
#include "level/play/CurrentLevelSaver.h"
#include "level/play/LevelHud.h"
#include "level/play/LevelServices.h"

namespace th {

namespace {

CurrentLevelSaver* Saver() {
    CurrentLevelManager* level = CurrentLevelManager::Instance.get();
    return level ? level->Saver.get() : nullptr;
}

// The star-count entry of the level being played, or null when there is no such level.
int32_t* StoredEntry() {
    GameManager* game = GameManager::Instance.get();
    DataManager* data = game ? game->DataManager.get() : nullptr;
    if (!data) return nullptr;
    const int32_t level = data->CurrentLevelId();
    std::vector<int32_t>& stars = data->LevelStarCount();
    // The id indexes the list directly, so a level outside it has no entry. The returned pointer
    // goes into the vector itself and holds only until that vector is resized.
    if (level < 0 || level >= static_cast<int32_t>(stars.size())) return nullptr;
    return &stars[static_cast<size_t>(level)];
}

void SavePlayerData() {
    GameManager* game = GameManager::Instance.get();
    if (DataManager* data = game ? game->DataManager.get() : nullptr) data->SaveData();
}

bool HasOrganizeBox(const CurrentLevelSaver& saver) {
    return !saver.OrganizeBoxs.empty();
}

}  // namespace

int32_t LevelStars::StoredStars() {
    const int32_t* entry = StoredEntry();
    return entry ? *entry : 0;
}

void LevelStars::Recount(CurrentLevelSaver& saver, bool soundOnRise) {
    // front() needs at least one box; both callers test HasOrganizeBox before coming here.
    const OrganizeBox* first = saver.OrganizeBoxs.front().get();
    const int32_t stars = first ? first->CheckStar(saver.Saver.StarCount) : 0;
    int32_t* entry = StoredEntry();
    // Compared before the write below, because StoredStars reads that same entry. Going from 1 to
    // 2 plays the sound, while 2 to 2 or 2 to 1 is silent.
    if (soundOnRise && StoredStars() < stars) LevelServices::Play(LevelServices::Sound::AddStar);
    if (entry && *entry != stars) {
        *entry = stars;
        SavePlayerData();  // the list is changed in place, which saves nothing by itself
    }
}

void LevelStars::Refresh() {
    CurrentLevelManager* level = CurrentLevelManager::Instance.get();
    LevelHud* hud = level ? level->LevelUI.get() : nullptr;
    // The level's own HUD reference comes first; the saver's is the fallback when that one is not
    // set.
    if (!hud) {
        CurrentLevelSaver* saver = Saver();
        hud = saver ? saver->LevelUI.get() : nullptr;
    }
    if (hud) hud->SetStarShow();
}

void LevelStars::AddStar(int32_t id) {
    CurrentLevelSaver* saver = Saver();
    if (!saver || !HasOrganizeBox(*saver)) return;
    std::vector<int32_t>& starred = saver->Saver.StarCount;
    if (std::find(starred.begin(), starred.end(), id) == starred.end()) {
        starred.push_back(id);
        Recount(*saver, true);
    }
    Refresh();
}

void LevelStars::SubStar(int32_t id) {
    CurrentLevelSaver* saver = Saver();
    if (saver && HasOrganizeBox(*saver)) {
        std::vector<int32_t>& starred = saver->Saver.StarCount;
        auto it = std::find(starred.begin(), starred.end(), id);
        // An id that was not listed changes nothing, so the recount and its possible save are
        // skipped.
        if (it != starred.end()) {
            starred.erase(it);
            Recount(*saver, false);
        }
    }
    Refresh();
}

}  // namespace th
