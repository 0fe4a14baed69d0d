/*
 * Binds finished levels to a growing list of pages that is kept between openings. spawnItems is
 * the shared state: slot 0 holds the template, MakePage appends copies, and slot k serves the k-th
 * finished level. Awake fills the list ahead of time, and OnEnable gives each page its level id
 * and price, making up any shortfall. Closing only deactivates the panel, so the pages remain for
 * the next opening.
 */
#include "map/AccomplishmentUI.h"

#include <string>

#include "data/DataManager.h"
#include "flow/GameManager.h"
#include "map/MapManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Transform.h"
#include "platform/log/Debug.h"
#include "platform/scene/ComponentRegistry.h"
#include "ui/UIManager.h"

namespace th {

TH_COMPONENT(AccomplishmentUI, Item, LevelCost)
    .Base<BasePanel>()
    .Method("CloseAccomplishmentUI", &AccomplishmentUI::CloseAccomplishmentUI);

namespace {

// The list still belongs to the player data. Null means there is no game or no player data, so
// callers must test before use.
const std::vector<int32_t>* FinishedLevels() {
    GameManager* game = GameManager::Instance.get();
    return game && game->DataManager ? &game->DataManager->FinishLevels() : nullptr;
}

}  // namespace

AccomplishmentItem* AccomplishmentUI::MakePage() {
    if (!Item) return nullptr;
    AccomplishmentItem* page = Instantiate(Item.get(), Item->transform()->parent());
    if (!page) return nullptr;
    page->gameObject()->SetActive(false);
    // A copied button keeps only the calls its file wired: the click sound comes again.
    UIManager::AddClickSounds(page->gameObject());
    spawnItems.emplace_back(page);
    return page;
}

void AccomplishmentUI::Awake() {
    BasePanel::Awake();
    // The template has to go in before the first copy, or slot 0 would hold a copy.
    if (spawnItems.empty() && Item) spawnItems.push_back(Item);
    if (const std::vector<int32_t>* finished = FinishedLevels())
        for (size_t i = 0; i < finished->size(); ++i)
            MakePage();
}

void AccomplishmentUI::OnEnable() {
    if (spawnItems.empty() && Item) spawnItems.push_back(Item);
    const std::vector<int32_t>* finished = FinishedLevels();
    if (!finished) return;
    // Copied: a page's set-up reads the player data, which must not move under the loop.
    const std::vector<int32_t> levels = *finished;
    // With three finished levels and two pages, k = 0 and 1 reuse their pages and k = 2 makes the
    // third.
    for (size_t k = 0; k < levels.size(); ++k) {
        AccomplishmentItem* page = k < spawnItems.size() ? spawnItems[k].get() : MakePage();
        if (page) page->Init(levels[k], CostOf(levels[k]));
    }
}

int32_t AccomplishmentUI::CostOf(int32_t id) const {
    // With four prices, ids 0 to 3 are read from the table, while -1 and 4 give the warning and
    // -1.
    if (id >= 0 && static_cast<size_t>(id) < LevelCost.size()) return LevelCost[static_cast<size_t>(id)];
    Debug::LogWarning("Album: no replay price for level " + std::to_string(id));
    return -1;
}

void AccomplishmentUI::CloseAccomplishmentUI() {
    isShow = false;
    gameObject()->SetActive(false);
    if (MapManager::Instance) MapManager::Instance->gameObject()->SetActive(true);
}

}  // namespace th
