/*
 * Fills one album page and handles its paid replay. Init loads the photograph from disk, looks up
 * the title and star count, and shows the page. ClickRestart hands the price to the player data's
 * Buy, whose callback leads to Replay. Replay makes the room current, clears its stars, starts
 * loading the level and hides the album panel.
 */
#include "map/AccomplishmentItem.h"

#include <string>

#include "config/LevelData.h"
#include "data/DataManager.h"
#include "flow/GameManager.h"
#include "flow/LevelManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/log/Debug.h"
#include "platform/render/ImageConversion.h"
#include "platform/render/Sprite.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/storage/File.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/GameEendingUI.h"
#include "ui/UIManager.h"
#include "ui/UIName.h"

namespace th {

TH_COMPONENT(AccomplishmentItem, StarCount, CurentLevel, CurrentCost, Stars, CoastText, LevelImg, TitleText,
             RestartButton, Placeholder)
    .Method("ClickRestart", &AccomplishmentItem::ClickRestart);

namespace {

DataManager* AlbumPlayerData() {
    GameManager* game = GameManager::Instance.get();
    return game ? game->DataManager.get() : nullptr;
}

}  // namespace

std::shared_ptr<Sprite> AccomplishmentItem::LoadPhoto(int32_t id) {
    std::optional<std::vector<uint8_t>> bytes = File::ReadAllBytes(GameEendingUI::PhotoPath(id));
    if (!bytes) return nullptr;
    auto texture = std::make_shared<Texture2D>(2, 2);
    if (!ImageConversion::LoadImage(*texture, *bytes)) {
        Debug::LogWarning("Album: the photograph of level " + std::to_string(id) + " cannot be read");
        return nullptr;
    }
    // Measured only after decoding, because the 2 by 2 size the texture was created with says
    // nothing about the photograph.
    const Rect whole{0.0f, 0.0f, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    return Sprite::Create(texture, whole, {0.5f, 0.5f});
}

void AccomplishmentItem::Init(int32_t id, int32_t cost) {
    CurrentCost = cost;
    if (LevelImg) {
        std::shared_ptr<Sprite> photo = LoadPhoto(id);
        LevelImg->sprite = photo ? photo : Placeholder;
    }
    // A cost of 0 still shows "0" and keeps the button, while -1 blanks the text and hides the
    // button.
    if (CoastText) CoastText->text = cost >= 0 ? std::to_string(cost) : "";
    if (RestartButton) RestartButton->gameObject()->SetActive(cost >= 0);
    CurentLevel = id;
    if (TitleText) {
        const LevelData* record = LevelManager::Instance().levelData().getDataByLevel(id);
        TitleText->text = record ? record->Title : "Level " + std::to_string(id);
    }
    int32_t earned = 0;
    if (DataManager* data = AlbumPlayerData()) {
        const std::vector<int32_t>& counts = data->LevelStarCount();
        // An id outside the star list leaves the page at zero stars instead of reading past the
        // end.
        if (id >= 0 && static_cast<size_t>(id) < counts.size()) earned = counts[static_cast<size_t>(id)];
    }
    ShowStars(earned);
    transform()->SetLocalScale(Vector3::one());
    transform()->SetLocalRotation(Quaternion::identity());
    // Only the depth is flattened; x and y keep the position the page already had.
    Vector3 local = transform()->localPosition();
    local.z = 0.0f;
    transform()->SetLocalPosition(local);
    gameObject()->SetActive(true);
}

// Switches all stars off first, so a page filled again with a lower count keeps none of the old
// ones. With three images and 2 earned, indexes 0 and 1 light up; a count above the number of
// images lights them all.
void AccomplishmentItem::ShowStars(int32_t earned) {
    for (const Ptr<Image>& star : Stars)
        if (star) star->gameObject()->SetActive(false);
    for (size_t i = 0; i < Stars.size() && static_cast<int32_t>(i) < earned; ++i)
        if (Stars[i]) Stars[i]->gameObject()->SetActive(true);
}

void AccomplishmentItem::ClickRestart() {
    DataManager* data = AlbumPlayerData();
    // Repeats the price rule behind the hidden button, so a direct call cannot pass a negative
    // price to Buy.
    if (!data || CurrentCost < 0) return;
    // The callback tests this pointer before use, since the page may be gone by the time Buy calls
    // back.
    Ptr<AccomplishmentItem> self(this);
    data->Buy(MoneyType::Jem, CurrentCost, [self] {
        if (self) self->Replay();
    });
}

void AccomplishmentItem::Replay() {
    DataManager* data = AlbumPlayerData();
    if (!data) return;
    const int32_t id = CurentLevel;
    data->SetCurrentLevelId(id);
    data->SetHasFinishLevel(false);
    // Taken by reference, so the zero below lands in the player data itself and is what SaveData
    // then works from.
    std::vector<int32_t>& counts = data->LevelStarCount();
    if (id >= 0 && static_cast<size_t>(id) < counts.size()) {
        counts[static_cast<size_t>(id)] = 0;
        data->SaveData();
    }
    // The load is started and not waited for, so the panel is hidden straight away.
    LevelManager::Instance().LoadLevel(id).Forget();
    if (UIManager::Instance) UIManager::Instance->HidePanel(UIName::AccomplishmentUI);
}

}  // namespace th
