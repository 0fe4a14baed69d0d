#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ads/AdsContr.h"
#include "content/ShaderWarmup.h"
#include "flow/BootFixture.h"
#include "flow/CoroutinesManager.h"
#include "flow/GameInit.h"
#include "flow/MusicController.h"
#include "guide/GuideManager.h"
#include "platform/core/Application.h"
#include "platform/time/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "ui/HomUI.h"
#include "ui/Loading.h"

using namespace th;

namespace {

class BootTest : public test::BootFixture {
protected:
    // Frames until the cover standing now is gone; -1 when it is still there after a second.
    static int FramesUntilTheCoverIsGone() {
        Ptr<Loading> cover = UIManager::Instance->LoadingCoverShown();
        for (int frames = 0; frames <= 60; ++frames) {
            if (!cover) return frames;
            Frames(1);
        }
        return -1;
    }
};

std::vector<std::string> Lines(const LogCapture& log, const std::vector<std::string>& wanted) {
    std::vector<std::string> lines;
    for (const std::string& line : log.messages())
        if (std::find(wanted.begin(), wanted.end(), line) != wanted.end()) lines.push_back(line);
    return lines;
}

}  // namespace

TEST_F(BootTest, FirstLaunchRunsTheStartUpSequenceInOrderAndOpensTheHome) {
    LogCapture log;
    // What each step finds done when the next one asks for content.
    std::vector<std::string> state;
    source->onRequest = [&, previous = source->onRequest](const std::string& request) {
        previous(request);
        GameManager* game = GameManager::Instance.get();
        if (request == "asset Shader/svc" && game) {
            state.push_back(std::string("svc: bus ") + (game->GameEventManager ? "yes" : "no") + ", data " +
                            (game->DataManager->isLoaded() ? "yes" : "no") + ", music " +
                            (game->MusicController->bgmPlaying() ? "on" : "off"));
        }
        if (request == "single Scene/UI")
            state.push_back(std::string("UI: shaders warmed ") +
                            std::to_string(ShaderWarmup::warmupAllCount()));
    };
    ShaderWarmup::ResetCounts();
    SetAdWindow(0.0f);
    SceneManager::LoadScene(0);
    ASSERT_TRUE(RunUntil(HomeOpen));
    Frames(2);

    EXPECT_EQ(Lines(log, {"GameManager::Init", "init", "handleCheckForCatalogUpdates"}),
              (std::vector<std::string>{"GameManager::Init", "init", "handleCheckForCatalogUpdates"}));
    EXPECT_EQ(state, (std::vector<std::string>{"svc: bus yes, data yes, music on", "UI: shaders warmed 1"}));

    // Catalog, shaders, the UI scene, the tutorial's preloads, then the home; the UI scene's panel
    // manager opens its main panel on its first frame.
    std::vector<std::string> order = {"initialize",
                                      "asset Shader/svc",
                                      "single Scene/UI",
                                      "instantiate Effect/Arrowhead/Arrowhead",
                                      "asset UI/OPUI/OPUI",
                                      "scene Scene/Home",
                                      "instantiate UI/HomeUI/HomeUI"};
    for (size_t i = 0; i < order.size(); ++i) {
        ASSERT_GE(source->IndexOf(order[i]), 0) << order[i];
        if (i > 0) {
            EXPECT_LT(source->IndexOf(order[i - 1]), source->IndexOf(order[i])) << order[i];
        }
    }
    EXPECT_LT(source->IndexOf("initialize"), source->IndexOf("catalogs"));
    EXPECT_LT(source->IndexOf("single Scene/UI"), source->IndexOf("instantiate UI/HomePanel/HomePanel"));
    EXPECT_LT(source->IndexOf("instantiate UI/HomePanel/HomePanel"), source->IndexOf("scene Scene/Home"));
    EXPECT_EQ(source->CountOf("scene Scene/Home"), 1);

    // Only the game manager's tree and the long-lived objects outlive the main scene.
    EXPECT_FALSE(SceneManager::GetSceneByName("Start").IsValid());
    EXPECT_FALSE(SceneManager::GetSceneByName("Main").IsValid());
    EXPECT_EQ(SceneManager::sceneCount(), 2);  // "UI" and "Home"
    EXPECT_EQ(Active(), "Home");
    EXPECT_NE(GameObject::Find("GameManager/CoroutinesManager"), nullptr);
    EXPECT_TRUE(AdsContr::INSTANCE);
    EXPECT_NE(GameObject::Find("QuorAnalyticsManager"), nullptr);
    EXPECT_NE(GameObject::Find("ThreadedCallbackManager"), nullptr);
    EXPECT_EQ(GameObject::Find("Main Camera")->scene().name(), "Home");

    EXPECT_EQ(entered, (std::vector<std::string>{"Home"}));
    EXPECT_TRUE(UIManager::Instance->IsPanelShow(UIName::HomePanel));
    EXPECT_TRUE(UIManager::Instance->GetPanel(UIName::HomeUI)->isShow);
    EXPECT_NE(dynamic_cast<HomUI*>(UIManager::Instance->GetPanel(UIName::HomeUI)), nullptr);
    EXPECT_EQ(UIManager::Instance->GetPanel(UIName::HomeUI)->Canvas->worldCamera,
              UIManager::Instance->UIcamera);
    EXPECT_TRUE(GuideManager::Instance().OPHandle.IsValid());
    GameObject* arrow = GuideManager::Instance().newGuideArrow();
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->name(), "Arrowhead");
    EXPECT_EQ(Application::targetFrameRate(), 60);
    EXPECT_EQ(Player().CurrentLevelId(), -1);
    EXPECT_FALSE(AdsContr::isgameplay);  // no level finished yet

    // Pressing play on a new player's home: the first level of the level table.
    LevelManager::Instance().CloseHome();
    auto play = LevelManager::Instance().ReturenToMap();
    ASSERT_TRUE(Finish(play));
    EXPECT_TRUE(InContent("Level1"));
    EXPECT_EQ(Player().CurrentLevelId(), 1);
    EXPECT_FALSE(LevelManager::Instance().Home);
    EXPECT_FALSE(UIManager::Instance->IsPanelShow(UIName::HomeUI));
}

TEST_F(BootTest, TheAdvertisingWindowHoldsTheMainSceneBack) {
    struct Case {
        float window;
        int atLeastFrames;
        int atMostFrames;
    };
    // The main scene's data is ready at 0.9 after two frames; a window of 0 lets it straight through.
    for (Case c : {Case{5.0f, 300, 303}, Case{0.0f, 2, 4}}) {
        SCOPED_TRACE(c.window);
        Restart(true);
        SetAdWindow(c.window);
        SceneManager::LoadScene(0);
        Frames(1);
        EXPECT_EQ(GameObject::Find("GameInit")->GetComponent<GameInit>()->ForceEnterGameCd, c.window);
        int frames = 0;
        while (!SceneManager::GetSceneByBuildIndex(1).IsValid() && frames < 400) {
            Frames(1);
            ++frames;
        }
        EXPECT_GE(frames, c.atLeastFrames);
        EXPECT_LE(frames, c.atMostFrames);
        EXPECT_FALSE(SceneManager::GetSceneByName("Start").IsValid());
        EXPECT_TRUE(GameManager::Instance);
    }
}

TEST_F(BootTest, ASavedLevelInProgressLoadsDirectly) {
    Data save;
    save.CurrentLevelId = 3;
    save.HasFinishLevel = false;
    save.FinishLevels = {1, 2};
    WriteSave(save);
    LogCapture log;
    SetAdWindow(0.0f);
    SceneManager::LoadScene(0);
    ASSERT_TRUE(RunUntil([] { return InContent("Level3"); }));
    EXPECT_EQ(source->CountOf("scene Scene/Home"), 0);
    EXPECT_EQ(Player().CurrentLevelId(), 3);
    EXPECT_EQ(Active(), "Level3");
    EXPECT_NE(GameObject::Find("LevelRoom"), nullptr);
    EXPECT_FALSE(LevelManager::Instance().Home);
    EXPECT_TRUE(log.Contains("Level3 Start"));
    EXPECT_TRUE(AdsContr::isgameplay);
    EXPECT_EQ(entered, (std::vector<std::string>{"Level3"}));

    // A level finished and closed on the ending screen opens the home at the next launch.
    Player().SetHasFinishLevel(true);
    Restart(false);
    SetAdWindow(0.0f);
    SceneManager::LoadScene(0);
    ASSERT_TRUE(RunUntil(HomeOpen));
    EXPECT_EQ(Player().CurrentLevelId(), 3);
    EXPECT_TRUE(AdsContr::isgameplay);  // a finished level: the home counts as gameplay
}

// A save naming a level the table lacks (another content set, a hand edit) must not leave the player
// on the loading overlay: one warning, no level in progress, everything else kept.
TEST_F(BootTest, ASavedLevelWithoutATableRowStartsWithNoLevelInProgress) {
    for (bool finished : {false, true}) {
        SCOPED_TRACE(finished ? "level marked finished" : "level in progress");
        Restart(true);
        Data save;
        save.CurrentLevelId = 50;
        save.HasFinishLevel = finished;
        save.FinishLevels = {1, 2};
        save.StarCount = 7;
        save.JemCount = 120;
        WriteSave(save);
        LogCapture log;
        BootToHome();
        EXPECT_EQ(source->CountOf("scene Scene/Level50"), 0);
        EXPECT_EQ(Player().CurrentLevelId(), -1);
        EXPECT_EQ(Player().FinishLevels(), (std::vector<int32_t>{1, 2}));
        EXPECT_EQ(Player().StarCount(), 7);
        EXPECT_EQ(Player().JemCount(), 120);
        const std::vector<std::string> warnings = log.messages(LogLevel::Warning);
        EXPECT_EQ(std::count_if(warnings.begin(), warnings.end(),
                                [](const std::string& w) { return w.find("level 50") != std::string::npos; }),
                  1);
        for (const std::string& error : log.messages(LogLevel::Error))
            EXPECT_EQ(error.find("level 50"), std::string::npos) << error;

        // The next launch reads the mended save: no warning, the same progress.
        log.Clear();
        Restart(false);
        BootToHome();
        EXPECT_EQ(Player().CurrentLevelId(), -1);
        EXPECT_EQ(Player().StarCount(), 7);
        EXPECT_EQ(log.messages(LogLevel::Warning).size(), 0u);
    }
}

TEST_F(BootTest, EachSwitchUnloadsTheOldSceneFirstAndSendsEnterSceneOnce) {
    BootToHome();
    UIManager* ui = UIManager::Instance.get();
    auto toMap = HomeSceneManager::Instance().EnterScene("Map");
    EXPECT_TRUE(ui->IsLoading());  // the overlay covers the switch
    ASSERT_TRUE(Finish(toMap));
    auto toLevel = HomeSceneManager::Instance().EnterScene("Level2");
    ASSERT_TRUE(Finish(toLevel));

    EXPECT_EQ(entered, (std::vector<std::string>{"Home", "Map", "Level2"}));
    EXPECT_EQ(seen,
              (std::vector<std::string>{"single Scene/UI after [Main]", "scene Scene/Home after [UI]",
                                        "scene Scene/Map after [UI]", "scene Scene/Level2 after [UI]"}));
    EXPECT_LT(source->IndexOf("unload Scene/Home"), source->IndexOf("scene Scene/Map"));
    EXPECT_LT(source->IndexOf("unload Scene/Map"), source->IndexOf("scene Scene/Level2"));
    EXPECT_FALSE(ui->IsLoading());
    EXPECT_EQ(Active(), "Level2");
    EXPECT_TRUE(HomeSceneManager::Instance().isCurScene("Level2"));
    EXPECT_FALSE(HomeSceneManager::Instance().isCurScene("level2"));
    EXPECT_EQ(SceneManager::sceneCount(), 2);

    // Any scene loaded from now on becomes the active scene.
    SceneManager::RegisterScene({"Extra", "", [](Scene) { return true; }});
    SceneManager::LoadScene("Extra", LoadSceneMode::Additive);
    Frames(1);
    EXPECT_EQ(Active(), "Extra");
}

// Every switch has a cover over it from its first frame, on top of every panel and taking the taps;
// once the switch is over the cover fades out over 0.2 s by itself, letting taps through, and goes. A
// switch that starts while the last cover fades puts up a new one.
TEST_F(BootTest, EverySwitchIsCoveredAndTheCoverClosesItselfWhenTheSwitchIsOver) {
    SetAdWindow(0.0f);
    SceneManager::LoadScene(0);
    ASSERT_TRUE(RunUntil([] { return UIManager::Instance; }));
    UIManager* ui = UIManager::Instance.get();
    ASSERT_NE(ui->LoadingCoverShown(), nullptr);  // the game comes up covered
    EXPECT_TRUE(ui->IsLoading());
    ASSERT_TRUE(RunUntil(HomeOpen));
    EXPECT_GE(FramesUntilTheCoverIsGone(), 1);

    auto toMap = HomeSceneManager::Instance().EnterScene("Map");
    Ptr<Loading> cover = ui->LoadingCoverShown();
    ASSERT_TRUE(cover);
    EXPECT_FALSE(cover->closing());
    EXPECT_EQ(cover->Panel->color.a, 1.0f);
    EXPECT_TRUE(cover->Panel->raycastTarget);
    Canvas* layer = ui->B_LoadingPanel->GetComponent<Canvas>();
    for (Canvas* canvas : Canvas::RootCanvasesInDrawOrder()) {
        // The ads and the forced advertisement's countdown card draw over the game on purpose.
        if (canvas == layer || canvas->sortingOrder >= 900) continue;
        EXPECT_TRUE(Canvas::IsAbove(layer, canvas)) << canvas->gameObject()->name();
    }
    ASSERT_TRUE(Finish(toMap));
    Frames(1);
    ASSERT_TRUE(cover);
    EXPECT_TRUE(cover->closing());
    EXPECT_FALSE(cover->Panel->raycastTarget);
    Frames(6);  // about half-way
    ASSERT_TRUE(cover);
    EXPECT_GT(cover->Panel->color.a, 0.0f);
    EXPECT_LT(cover->Panel->color.a, 1.0f);

    // The next switch while this cover fades: a cover of its own.
    auto toLevel = HomeSceneManager::Instance().EnterScene("Level2");
    ASSERT_TRUE(ui->LoadingCoverShown());
    EXPECT_NE(ui->LoadingCoverShown(), cover.get());
    EXPECT_FALSE(ui->LoadingCoverShown()->closing());
    ASSERT_TRUE(Finish(toLevel));
    const int fading = FramesUntilTheCoverIsGone();
    EXPECT_GE(fading, 12);  // 0.2 s at 60 frames a second
    EXPECT_LE(fading, 16);
    EXPECT_FALSE(cover);  // the one faded before went too
    EXPECT_FALSE(ui->IsLoading());
}

TEST_F(BootTest, LoadLevelMinusOneLoadsLevelOne) {
    BootToHome();
    LogCapture log;
    auto load = LevelManager::Instance().LoadLevel(-1);
    ASSERT_TRUE(Finish(load));
    EXPECT_TRUE(InContent("Level1"));
    EXPECT_EQ(Player().CurrentLevelId(), 1);
    EXPECT_EQ(source->CountOf("scene Scene/Level1"), 1);
    EXPECT_TRUE(log.Contains("Level1 Start"));

    // A level without a row in the level table is refused; the current place stays.
    auto missing = LevelManager::Instance().LoadLevel(99);
    ASSERT_TRUE(Finish(missing));
    EXPECT_TRUE(InContent("Level1"));
    EXPECT_TRUE(log.Contains("LoadLevel: no level 99 in the level table"));
}

TEST_F(BootTest, ReturnToMapGoesWhereTheFinishedLevelsSay) {
    struct Case {
        const char* name;
        std::vector<int32_t> finished;
        bool fromHome;
        std::string expected;
    };
    std::vector<Case> cases = {{"map from a level", {1, 2, 3}, false, "Map"},
                               {"map from the home", {1, 2, 3}, true, "Map"},
                               {"home from a level", {1, 2}, false, "Home"},
                               {"next level from the home", {1, 2}, true, "Level3"},
                               {"first level from a new home", {}, true, "Level1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart(true);
        BootToHome();
        Player().FinishLevels() = c.finished;
        if (!c.fromHome) {
            LevelManager::Instance().CloseHome();  // as the home's play button does
            auto load = LevelManager::Instance().LoadLevel(2);
            ASSERT_TRUE(Finish(load));
        }
        LogCapture log;
        int32_t current = Player().CurrentLevelId();
        auto back = LevelManager::Instance().ReturenToMap();
        ASSERT_TRUE(Finish(back));
        Frames(2);
        EXPECT_TRUE(InContent(c.expected));
        EXPECT_EQ(entered.back(), c.expected);
        EXPECT_TRUE(log.Contains("Level" + std::to_string(current) + " Complete"));
        bool homeShown = c.expected == "Home" || (c.expected == "Map" && c.fromHome);
        EXPECT_EQ(UIManager::Instance->IsPanelShow(UIName::HomeUI), homeShown);
        EXPECT_EQ(LevelManager::Instance().Home, homeShown);
    }
}

TEST_F(BootTest, ASecondGameManagerDestroysItselfAndTheFirstRunsOn) {
    BootToHome();
    GameManager* first = GameManager::Instance.get();
    AdsContr* ads = AdsContr::INSTANCE.get();
    LogCapture log;
    SceneManager::LoadScene(GameScenes::kMainScene, LoadSceneMode::Additive);
    Frames(3);
    EXPECT_EQ(GameManager::Instance.get(), first);
    EXPECT_EQ(AdsContr::INSTANCE.get(), ads);
    int managers = 0;
    for (int i = 0; i < SceneManager::sceneCount(); ++i)
        for (GameObject* root : SceneManager::GetSceneAt(i).GetRootGameObjects())
            managers += root->GetComponent<GameManager>() ? 1 : 0;
    EXPECT_EQ(managers, 0);  // the copy in the new main scene is gone; the first lives outside scenes
    EXPECT_FALSE(log.Contains("GameManager::Init"));
    // The first one still pumps its bus.
    int heard = 0;
    GlobalFunc::A(GameEvent::EnterScene, ActionGameEvent(&heard, "count", [&](const std::any&) { ++heard; }));
    first->GameEventManager->NotiFyEvent(EventData{GameEvent::EnterScene, std::string("x")});
    Frames(1);
    EXPECT_EQ(heard, 1);
}
