#pragma once

#include <vector>

#include "UIFixture.h"
#include "level/boxes/OrganizeBox.h"
#include "level/drag/BaseFunitureRayCast.h"
#include "level/furniture/BaseFurniture.h"
#include "level/furniture/BaseFurnitureAnnimation.h"
#include "level/furniture/BaseFurnitureRules.h"
#include "level/play/CurrentLevelManager.h"
#include "level/play/CurrentLevelSaver.h"
#include "ui/CurrentLevelUI.h"
#include "ui/FunitureDisplay.h"

namespace th::test {

// A level as the HUD and the tray see it, built small: the level controller (switched off, so it
// does not start the level), its saver with one organize box of three pieces (ids 0, 1, 2), and the
// shipped HUD template, set up as the controller would. The player is on level 5.
template <class Base>
class LevelWorld : public UIWorld<Base> {
protected:
    void SetUp() override {
        UIWorld<Base>::SetUp();
        if (this->IsSkipped()) return;
        manager = this->MakeManager();
        GameObject* go = GameObject::Create("Level");
        go->SetActive(false);
        level = go->AddComponent<CurrentLevelManager>();
        level->SetEnabled(false);
        saver = go->AddComponent<CurrentLevelSaver>();
        level->Saver = saver;
        GameObject* boxGo = GameObject::Create("Box", go->transform());
        box = boxGo->AddComponent<OrganizeBox>();
        box->SetEnabled(false);
        for (int i = 0; i < 3; ++i) {
            auto* piece = GameObject::Create("Piece" + std::to_string(i), boxGo->transform())
                              ->AddComponent<BaseFurniture>();
            piece->Id = i;
            box->_baseFurnitures.push_back(piece);
        }
        saver->OrganizeBoxs.push_back(box);
        go->SetActive(true);
        GameObject* hudGo = PrefabLibrary::Instantiate(CurrentLevelUI::kHudKey);
        ASSERT_NE(hudGo, nullptr);
        hud = hudGo->GetComponent<CurrentLevelUI>();
        level->LevelUI = hud;
        this->game->DataManager->SetCurrentLevelId(5);
        hud->Init();
    }
    int32_t LevelStars() const { return this->game->DataManager->LevelStarCount()[5]; }
    std::vector<bool> StarsShown() const {
        std::vector<bool> shown;
        for (const Ptr<Image>& star : hud->Stars)
            shown.push_back(star->gameObject()->activeSelf());
        return shown;
    }

    UIManager* manager = nullptr;
    CurrentLevelManager* level = nullptr;
    CurrentLevelSaver* saver = nullptr;
    OrganizeBox* box = nullptr;
    CurrentLevelUI* hud = nullptr;
};

}  // namespace th::test
