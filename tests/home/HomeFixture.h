/*
 * Builds a small home in code and records what it sends. HomeWorld sets up the game manager,
 * wallet and event bus in a temporary data folder and copies incoming payloads into vectors.
 * HomeFixture adds the scene: the first Zone call creates cameras, saver and home manager, Spot
 * hangs furniture spots under a zone, and Start writes the zone table and runs the first frame.
 * Zones and spots therefore have to be in place before Start, and a zone before its spots.
 */
#pragma once

#include <any>
#include <optional>
#include <string>
#include <vector>

#include "config/TempDataFolder.h"
#include "data/DataManager.h"
#include "flow/GameManager.h"
#include "fx/SpriteRenderEffect.h"
#include "home/HomeData.h"
#include "home/HomeManager.h"
#include "home/HomeSaverManager.h"
#include "home/HomeUpgrade.h"
#include "platform/core/GameObject.h"
#include "platform/log/LogCapture.h"
#include "platform/render/Camera.h"
#include "platform/render/ProceduralSprites.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/EngineFixture.h"
#include "ui/HomUI.h"

namespace th::test {

// The player's side of the home: the game manager with its bus and wallet in a fresh data folder,
// and every home event recorded.
class HomeWorld : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The folder comes first, so the objects created below already run against it.
        folder.emplace();
        GameObject* go = GameObject::Create("GameManager");
        game = go->AddComponent<GameManager>();
        game->test = true;  // a test world: the game's start-up sequence stays off
        wallet = go->AddComponent<DataManager>();
        game->DataManager = wallet;
        GameEventManager& bus = game->CreateEventBus();
        // The pointer form of any_cast gives null for another type instead of throwing, so a
        // payload of the wrong type is not recorded and shows up as a missing entry.
        bus.StartListening(GameEvent::HomeUIRefresh,
                           ActionGameEvent(this, "refresh", [this](const std::any& p) {
                               if (auto* sent = std::any_cast<HomUI::UIData>(&p)) refreshes.push_back(*sent);
                           }));
        bus.StartListening(GameEvent::HomeUINewFunitureSet,
                           ActionGameEvent(this, "newset", [this](const std::any& p) {
                               if (auto* sent = std::any_cast<HomUI::AddPro>(&p)) newSets.push_back(*sent);
                           }));
        // The cast needs exactly a HomeUpgrade pointer; any_cast does not convert between pointer
        // types.
        bus.StartListening(GameEvent::HomeUIFunitureUnlock,
                           ActionGameEvent(this, "unlock", [this](const std::any& p) {
                               if (auto* sent = std::any_cast<HomeUpgrade*>(&p)) unlocks.push_back(*sent);
                           }));
        bus.StartListening(GameEvent::HomeUIFunitureClick,
                           ActionGameEvent(this, "click", [this](const std::any& p) {
                               if (auto* sent = std::any_cast<HomeUpgrade*>(&p)) clicks.push_back(*sent);
                           }));
        bus.StartListening(GameEvent::CoinNotEnough,
                           ActionGameEvent(this, "short", [this](const std::any& p) {
                               if (auto* sent = std::any_cast<MoneyType>(&p)) shortOf.push_back(*sent);
                           }));
    }
    void TearDown() override {
        // The engine goes down before the folder, because a save owner that is destroyed writes
        // its save and still needs a place to put it.
        EngineFixture::TearDown();
        folder.reset();
    }

    void Stars(int32_t n) { wallet->data.StarCount = n; }
    void Diamonds(int32_t n) { wallet->data.JemCount = n; }
    // Appends without looking for duplicates. A non-empty list is what makes the home frame its
    // zones instead of using the overview camera.
    void FinishLevel(int32_t level) { wallet->data.FinishLevels.push_back(level); }

    // Optional so that SetUp and TearDown decide its lifetime, which also lets a test run the pair
    // more than once.
    std::optional<TempDataFolder> folder;
    GameManager* game = nullptr;
    DataManager* wallet = nullptr;
    LogCapture logs;
    std::vector<HomUI::UIData> refreshes;
    std::vector<HomUI::AddPro> newSets;
    std::vector<HomeUpgrade*> unlocks;
    std::vector<HomeUpgrade*> clicks;
    std::vector<MoneyType> shortOf;
};

// A small home built in code: zones "Z1".."Zn" in a row under the zone root, each with its lock marker
// and its spots; the zone table is written to the data folder as the override of "HomeConfig".
class HomeFixture : public HomeWorld {
protected:
    // Left at its defaults, a variant costs nothing and is not the standard piece.
    struct Variant {
        bool defaultItem = false;
        int32_t count = 0;
        MoneyType type = MoneyType::Jem;
    };

    // A default variant and two free ones.
    static std::vector<Variant> ThreeVariants() {
        Variant standard;
        standard.defaultItem = true;
        return {standard, Variant{}, Variant{}};
    }

    // Zone z (from 1) stands at x = 10 z; its lock marker floats above its middle.
    Transform* Zone(int32_t z) {
        // The first zone brings the whole scene with it; Spot and Start use objects made here.
        if (!zoneRoot) MakeHome();
        GameObject* node = GameObject::Create("Z" + std::to_string(z), zoneRoot->transform());
        // Zone 2 stands at (20, 0, 0) and its lock marker at (20, 2, 0).
        node->transform()->SetPosition({10.0f * static_cast<float>(z), 0, 0});
        GameObject* lock = GameObject::Create("ImgLock", node->transform());
        lock->transform()->SetLocalPosition({0, 2, 0});
        HomeConfig row;
        row.ID = z;
        row.Section = z;
        // The row refers to the scene node by name, so both have to stay the same.
        row.SectionNode = node->name();
        table.push_back(row);
        return node->transform();
    }

    // A spot with its button (image + price label) and one child object per variant.
    HomeUpgrade* Spot(Transform* zone, int32_t stars,
                      const std::vector<Variant>& variants = ThreeVariants()) {
        // The lock marker is already child 0, so the first spot of zone 1 is named Z1Spot1. The
        // next line counts the new spot as well and puts it at x = 2.
        GameObject* go = GameObject::Create(zone->name() + "Spot" + std::to_string(zone->childCount()), zone);
        go->transform()->SetLocalPosition({static_cast<float>(zone->childCount()), 0, 1});
        auto* spot = go->AddComponent<HomeUpgrade>();
        spot->StarChargeCount = stars;
        GameObject* button = GameObject::Create("Button", go->transform());
        button->AddComponent<Image>();
        // Just the button is handed over. The tests read the spot's image and label, which the
        // spot has to pick up from the button object itself.
        spot->UpgradeButton = button->AddComponent<Button>();
        GameObject::Create("Label", button->transform())->AddComponent<Text>();
        for (size_t i = 0; i < variants.size(); ++i) {
            // The position in _configs is the variant's id in the save and in Shown, so variants
            // have to be added in order.
            GameObject* model = GameObject::Create("Variant" + std::to_string(i), go->transform());
            model->transform()->SetLocalPosition({0, 0, 0.1f * static_cast<float>(i)});
            HomeUpgradeConfig config(model);
            config.DefaultItem = variants[i].defaultItem;
            config.Count = variants[i].count;
            config.Type = variants[i].type;
            spot->_configs.push_back(config);
        }
        spot->finishBuyButonsprite = finished;
        // The place in this list pairs a spot with its save record: the n-th spot gets the n-th
        // record.
        saver->HomeUpgrades.emplace_back(spot);
        return spot;
    }

    // Writes the zone table and lets the home start (its first frame builds the zone map).
    void Start() {
        // The table has to be on disk before the frame below, which reads it. A failed write ends
        // just this function, not the calling test.
        ASSERT_TRUE(folder->Write("HomeConfig.json", HomeData::ToText(table)));
        Frames(1);
    }

    // The home scene goes away: the save owner writes the save.
    void Leave() {
        // Destruction takes effect with the frame that follows, so the save can be read once this
        // returns. The home and saver pointers must not be used afterwards.
        Object::Destroy(homeObject);
        Object::Destroy(saveObject);
        Frames(1);
    }

    // Looks at the button's own switch, whatever its parents are set to.
    static bool ButtonShown(const HomeUpgrade* spot) {
        return spot->UpgradeButton->gameObject()->activeSelf();
    }
    static bool Shown(const HomeUpgrade* spot, size_t variant) {
        return spot->_configs[variant].obj->activeSelf();
    }
    // Needs an existing zone whose lock marker has not been destroyed, since the result of Find is
    // used directly.
    bool Locked(int32_t zone) const {
        return zoneRoot->transform()
            ->Find("Z" + std::to_string(zone) + "/ImgLock")
            ->gameObject()
            ->activeSelf();
    }

    // Null until the first Zone call. SetUp does not reset these, so a test that repeats it has to
    // clear zoneRoot and the table.
    GameObject* zoneRoot = nullptr;
    GameObject* homeObject = nullptr;
    GameObject* saveObject = nullptr;
    HomeManager* home = nullptr;
    HomeSaverManager* saver = nullptr;
    Camera* mainCamera = nullptr;
    Camera* zoneCamera = nullptr;
    std::vector<HomeConfig> table;
    // Handed to each spot as the image for an unlocked button, so a test can compare the button's
    // sprite with it.
    std::shared_ptr<Sprite> finished = ProceduralSprites::Get("tick", 32);

private:
    void MakeHome() {
        GameObject* cam = GameObject::Create("Main Camera");
        // Position, rotation and size differ from the overview camera below, so a test can tell
        // which framing is in use.
        cam->transform()->SetPositionAndRotation({-10, 12, -10}, Quaternion::Euler(30, 45, 0));
        mainCamera = cam->AddComponent<Camera>();
        mainCamera->orthographic = true;
        mainCamera->orthographicSize = 5;
        GameObject* overview = GameObject::Create("B_ZoneCamera");
        overview->transform()->SetPosition({-3, 20, -3});
        zoneCamera = overview->AddComponent<Camera>();
        zoneCamera->orthographicSize = 9;
        // Switched off because it just holds a framing, a position and a size for the main camera
        // to copy.
        zoneCamera->SetEnabled(false);
        zoneRoot = GameObject::Create("B_ZoneNode");
        saveObject = GameObject::Create("HomeSave");
        saver = saveObject->AddComponent<HomeSaverManager>();
        homeObject = GameObject::Create("HomeManager");
        home = homeObject->AddComponent<HomeManager>();
        // The references are wired before any frame runs, because the home uses them in its first
        // one.
        home->MainCamera = mainCamera;
        home->B_ZoneCamera = zoneCamera;
        home->Saver = saver;
        home->B_ZoneNode = zoneRoot;
        GameObject* effects = GameObject::Create("Effect");
        home->Effect = effects->AddComponent<LevelEffect>();
        home->Effect->ChangeFuniture = EffectChild(effects, "ChangeFuniture");
        home->Effect->UpdateFUniture = EffectChild(effects, "UpdateFUniture");
    }
    static SpriteRenderEffect* EffectChild(GameObject* parent, const std::string& name) {
        GameObject* go = GameObject::Create(name, parent->transform());
        // Far below the zones, which stand at height 0.
        go->transform()->SetPosition({0, -50, 0});
        return go->AddComponent<SpriteRenderEffect>();
    }
};

}  // namespace th::test
