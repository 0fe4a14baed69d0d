#pragma once

#include <memory>
#include <string>

#include "LevelDoubles.h"
#include "LevelFixture.h"
#include "level/boxes/OrganizeBox.h"
#include "level/boxes/Storagebox.h"
#include "level/play/CurrentLevelFunitureManager.h"
#include "level/play/CurrentLevelRemoveFunitureManager.h"
#include "level/play/LevelContext.h"
#include "platform/core/SceneManager.h"
#include "platform/input/InputInjector.h"
#include "platform/render/Camera.h"
#include "platform/scene/FileAssetResolver.h"
#include "platform/scene/SceneAssets.h"
#include "platform/scene/SceneFiles.h"

namespace th::test {

// The test level of tests/level/fixtures/scenes/PlayRoom.json, opened and left like a level of the
// game: a floor, a piece standing from the start, two furniture slots (one filled from the start),
// clutter, a brush, an organize box with two pieces, a storage box, a UI collider, a HUD with a finish
// button, and a top-down orthographic camera of size 5 (x across the screen, z up the screen).
// The level saves to "PlayRoom_save.json".
class PlayRoomFixture : public LevelTestBase {
protected:
    static constexpr const char* kSaveName = "PlayRoom_save.json";

    void SetUp() override {
        LevelTestBase::SetUp();
        SceneAssets::SetResolver(std::make_shared<FileAssetResolver>(TH_LEVEL_FIXTURES));
        SceneFiles::Install();
        GameManager::Instance->CreateEventBus().StartListening(
            GameEvent::LevelStepChange, ActionGameEvent(this, "steps", [this](const std::any& payload) {
                stepEvents.push_back(std::any_cast<int32_t>(payload));
            }));
        GameManager::Instance->GameEventManager->StartListening(
            GameEvent::FunitureClick, ActionGameEvent(this, "clicks", [this](const std::any& payload) {
                clicks.push_back(std::any_cast<std::string>(payload));
            }));
    }

    void TearDown() override {
        SceneAssets::SetResolver(nullptr);
        LevelTestBase::TearDown();
    }

    // Opens the level; its controller starts in the first frame.
    void Open() {
        SceneManager::LoadScene("scenes/PlayRoom");
        Frames(1);
        level = CurrentLevelManager::Instance.get();
        ASSERT_NE(level, nullptr) << ::testing::PrintToString(logs.messages());
        saver = level->Saver.get();
        hud = dynamic_cast<RecordingHud*>(level->LevelUI.get());
    }
    // Leaves the level: its scene unloads (and the level saves).
    void Leave() {
        SceneManager::UnloadSceneAsync("PlayRoom");
        Frames(1);
        level = nullptr;
        saver = nullptr;
        hud = nullptr;
    }

    template <class T = BaseFunitureRayCast>
    static T* Get(const std::string& name) {
        GameObject* go = GameObject::Find(name);
        return go ? go->GetComponent<T>() : nullptr;
    }
    CurrentLevelFunitureManager* Slot(int i) const {
        return saver->FunitureManagers[static_cast<size_t>(i)].get();
    }
    Camera* MainCamera() const { return level->MainCamera.get(); }

    // A finger (id 0) pressed, moved and lifted, each taking effect in the next frame.
    static void Press(Vector2 at) {
        InputInjector::TouchDown(0, at);
        Frames(1);
    }
    static void MoveTo(Vector2 at) {
        InputInjector::TouchMove(0, at);
        Frames(1);
    }
    static void Lift(Vector2 at) {
        InputInjector::TouchUp(0, at);
        Frames(1);
    }
    // Where a world point shows on the screen now.
    Vector2 OnScreen(Vector3 world) const {
        Vector3 p = MainCamera()->WorldToScreenPoint(world);
        return Vector2(p.x, p.y);
    }
    using LevelTestBase::Press;

    std::vector<int32_t> stepEvents;
    std::vector<std::string> clicks;
    CurrentLevelManager* level = nullptr;
    CurrentLevelSaver* saver = nullptr;
    RecordingHud* hud = nullptr;
};

}  // namespace th::test
