#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "ads/QuorAdsBase.h"
#include "config/GlobalFunc.h"
#include "config/TempDataFolder.h"
#include "content/ResourceManager.h"
#include "data/Data.h"
#include "data/DataManager.h"
#include "flow/GameManager.h"
#include "flow/GameScenes.h"
#include "flow/HomeSceneManager.h"
#include "flow/LevelManager.h"
#include "flow/TracingContentSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/log/LogCapture.h"
#include "platform/serial/JsonUtility.h"
#include "support/EngineFixture.h"
#include "ui/UIManager.h"
#include "ui/UIName.h"

namespace th::test {

// The game booted from its start scene, on the shipped content served by the keyed asset system,
// with a fresh data folder. Each of levels 1 to 5 is an empty room with a marker object, built in code,
// unless the test asks for the shipped room.
class BootFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Debug::SetEchoToStderr(getenv("TH_ECHO") != nullptr);
        folder.emplace();
        Prepare();
    }
    void TearDown() override {
        ResourceManager::SetSource(nullptr);
        EngineFixture::TearDown();
        folder.reset();
    }

    // A new launch of the game: the engine starts over; the data folder stays unless `freshData`.
    void Restart(bool freshData) {
        Engine::Reset();
        if (freshData) {
            folder.reset();
            folder.emplace();
        }
        entered.clear();
        seen.clear();
        listening_ = false;
        Prepare();
    }

    void Prepare() {
        GameScenes::Install();
        source = std::make_shared<TracingContentSource>();
        ResourceManager::SetSource(source);
        for (int level = 1; level <= 5; ++level) {
            if (shippedLevels.count(level)) continue;  // the game's own room
            std::string name = "Level" + std::to_string(level);
            source->codeScenes.insert("Scene/" + name);
            SceneManager::RegisterScene({name, "Scene/" + name, [](Scene) {
                                             GameObject::Create("LevelRoom");
                                             return true;
                                         }});
        }
        source->onRequest = [this](const std::string& request) { OnRequest(request); };
    }

    // The advertising window of the start scene, in seconds.
    static void SetAdWindow(float seconds) { QuorAdsBase::Setting()->appOpenAdsProtectionCd = seconds; }

    void WriteSave(const Data& data) {
        ASSERT_TRUE(folder->Write("Data_save.json", JsonUtility::ToJson(data)));
    }

    // Steps frames until `done` holds; false when it still does not after `maxFrames`.
    static bool RunUntil(const std::function<bool()>& done, int maxFrames = 600) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }
    template <class T>
    static bool Finish(const Task<T>& task, int maxFrames = 60) {
        return RunUntil([&] { return task.IsCompleted(); }, maxFrames);
    }

    static bool InContent(const std::string& name) {
        UIManager* ui = UIManager::Instance.get();
        return HomeSceneManager::Instance().IsCurScene(name) && ui && !ui->IsLoading();
    }
    static bool HomeOpen() {
        if (!InContent("Home") || !LevelManager::Instance().Home) return false;
        // Shown: one frame after its object was activated.
        BasePanel* home = UIManager::Instance->GetPanel(UIName::HomeUI);
        return home && home->isShow && UIManager::Instance->IsPanelShow(UIName::HomeUI);
    }
    // Boots with no advertising window and waits for the home.
    void BootToHome() {
        SetAdWindow(0.0f);
        SceneManager::LoadScene(0);
        ASSERT_TRUE(RunUntil(HomeOpen));
    }
    static th::DataManager& Player() { return *GameManager::Instance->DataManager; }
    static std::string Active() { return SceneManager::GetActiveScene().name(); }

    // Levels whose shipped room scene the test boots instead of an empty room.
    std::set<int> shippedLevels;
    // Names sent with EnterScene, listened to from the moment the bus exists.
    std::vector<std::string> entered;
    std::optional<TempDataFolder> folder;
    std::shared_ptr<TracingContentSource> source;
    // What held when each request was made.
    std::vector<std::string> seen;

private:
    void OnRequest(const std::string& request) {
        if (request == "asset Shader/svc") {
            GameManager* game = GameManager::Instance.get();
            if (game && game->GameEventManager && !listening_) {
                listening_ = true;
                GlobalFunc::A(GameEvent::EnterScene,
                              ActionGameEvent(this, "entered", [this](const std::any& name) {
                                  entered.push_back(std::any_cast<std::string>(name));
                              }));
            }
        }
        if (request.rfind("scene ", 0) == 0 || request.rfind("single ", 0) == 0) {
            seen.push_back(request + " after [" + LoadedScenes() + "]");
        }
    }
    static std::string LoadedScenes() {
        std::string names;
        for (int i = 0; i < SceneManager::sceneCount(); ++i)
            names += (i ? " " : "") + SceneManager::GetSceneAt(i).name();
        return names;
    }

    bool listening_ = false;
};

}  // namespace th::test
