#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "config/TempDataFolder.h"
#include "content/FileContentSource.h"
#include "content/ResourceManager.h"
#include "data/DataManager.h"
#include "flow/CoroutinesDummy.h"
#include "flow/GameManager.h"
#include "flow/MusicController.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/scene/FileAssetResolver.h"
#include "platform/scene/PrefabLibrary.h"
#include "platform/scene/SceneAssets.h"
#include "platform/scene/SceneFiles.h"
#include "support/EngineFixture.h"
#include "ui/UIManager.h"

namespace th::test {

// The shipped assets, plus prefab texts given by key for the cases that need a panel of their own.
class PanelResolver : public FileAssetResolver {
public:
    std::map<std::string, std::string> prefabs;

    std::optional<AssetText> LoadText(AssetType type, std::string_view key, std::string& error) override {
        if (const std::string* text = Find(type, key)) return AssetText{*text, std::string(key) + ".json"};
        return FileAssetResolver::LoadText(type, key, error);
    }
    bool Exists(AssetType type, std::string_view key, std::string& error) override {
        return Find(type, key) || FileAssetResolver::Exists(type, key, error);
    }

private:
    const std::string* Find(AssetType type, std::string_view key) const {
        if (type != AssetType::Prefab) return nullptr;
        auto it = prefabs.find(std::string(key));
        return it == prefabs.end() ? nullptr : &it->second;
    }
};

// The game's long-lived pieces a panel relies on: a test game manager with fresh player data and a
// music controller whose click has a clip of its own, the routine host, panels served from the
// assets folder by key, and a panel manager with its UI camera. Render tests put it over the GL
// fixture.
template <class Base>
class UIWorld : public Base {
protected:
    using Base::Frames;

    void SetUp() override {
        Base::SetUp();
        if (this->IsSkipped()) return;
        folder.emplace();
        audio = &AudioSystem::UseNullBackend();
        resolver = std::make_shared<PanelResolver>();
        SceneAssets::SetResolver(resolver);
        SceneFiles::Install();
        PrefabLibrary::ClearCache();
        ResourceManager::SetSource(std::make_shared<FileContentSource>());

        GameObject* go = GameObject::Create("GameManager");
        go->SetActive(false);
        game = go->AddComponent<GameManager>();
        game->test = true;
        game->DataManager = go->AddComponent<DataManager>();
        game->MusicController = go->AddComponent<MusicController>();
        GameObject* click = GameObject::Create("Click", go->transform());
        auto* source = click->AddComponent<AudioSource>();
        source->playOnAwake = false;
        source->SetClip(AudioClip::Create("click", 441, 1, 44100));
        game->MusicController->ClickButon = source;
        GameObject::Create("CoroutinesManager", go->transform())->AddComponent<CoroutinesDummy>();
        go->SetActive(true);
        game->DataManager->LoadData();
        game->CreateEventBus();
        Frames(1);  // the game manager's first frame is behind it: a test may clear `test` from here on
    }
    void TearDown() override {
        ResourceManager::SetSource(nullptr);
        SceneAssets::SetResolver(nullptr);
        Base::TearDown();
        folder.reset();
    }

    // A panel manager as the "UI" scene holds it; it opens the main panel on its first frame.
    UIManager* MakeManager() {
        GameObject* camera = GameObject::Create("UICamera");
        camera->transform()->SetPosition({0.0f, 1000.0f, -200.0f});
        auto* cam = camera->AddComponent<Camera>();
        cam->orthographic = true;
        cam->orthographicSize = 5.0f;
        cam->farClipPlane = 200.0f;
        cam->depth = 10;
        GameObject* go = GameObject::Create("UIManager");
        auto* manager = go->AddComponent<UIManager>();
        manager->UIcamera = cam;
        GameObject* loading = GameObject::Create("B_LoadingPanel", go->transform());
        loading->SetActive(false);
        manager->B_LoadingPanel = loading;
        return manager;
    }
    size_t Clicks() const { return audio->PlayCount("click"); }

    std::optional<TempDataFolder> folder;
    NullAudioBackend* audio = nullptr;
    std::shared_ptr<PanelResolver> resolver;
    GameManager* game = nullptr;
};

using UIFixture = UIWorld<EngineFixture>;

}  // namespace th::test
