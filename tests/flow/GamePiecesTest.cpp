/*
 * Checks the smaller parts around the game flow, each in its own test: scene files, splash screen,
 * drag input, the callback queue, ads, panels and the manager's test switch. Much of the work
 * finishes in a later frame, so the tests act, advance with Frames and then assert. Several
 * components allow a single instance, and for these a second one is added to see its object gone a
 * frame later while the first stays in place. Where the effect is only a message, a LogCapture
 * made beforehand records it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ads/AdsContr.h"
#include "ads/QuorAdsBase.h"
#include "ads/ThreadedCallbackManager.h"
#include "content/ResourceManager.h"
#include "flow/CoroutinesDummy.h"
#include "flow/GameManager.h"
#include "flow/GameScenes.h"
#include "flow/InputManager.h"
#include "flow/SkipSplashScreen.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/input/InputInjector.h"
#include "platform/log/LogCapture.h"
#include "platform/scene/SceneChecker.h"
#include "platform/storage/Storage.h"
#include "platform/ui/UiFixture.h"
#include "ui/UIManager.h"

using namespace th;

namespace {

class GamePiecesTest : public test::UiFixture {};

}  // namespace

TEST_F(GamePiecesTest, TheGameScenesAndTemplatesBuild) {
    // A component with no registered name is listed under its C++ scope, so a "::" in the name
    // gives it away.
    for (const std::string& name : GameScenes::ComponentNames())
        EXPECT_EQ(name.find("::"), std::string::npos) << name << " is not registered for scene files";
    const std::vector<std::string> files = {"scenes/Start.json",
                                            "scenes/Main.json",
                                            "scenes/UI.json",
                                            "scenes/Home.json",
                                            "scenes/Map.json",
                                            "prefabs/UI/HomePanel/HomePanel.json",
                                            "prefabs/UI/HomeUI/HomeUI.json",
                                            "prefabs/UI/OPUI/OPUI.json",
                                            "prefabs/Effect/Arrowhead/Arrowhead.json"};
    std::string root = Storage::assetsRoot();
    for (const std::string& file : files) {
        SceneChecker::FileReport report = SceneChecker::CheckFile(root + "/" + file, root);
        EXPECT_TRUE(report.ok()) << file << ": " << (report.ok() ? "" : report.errors.front().ToString());
        // Catches a file that reports no errors merely because it contains no objects.
        EXPECT_GT(report.objectCount, 0u) << file;
    }
    GameScenes::Install();
    EXPECT_TRUE(GameScenes::Available());
    // Five scene files are checked above, but only two scenes belong to the build list.
    EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 2);
}

TEST_F(GamePiecesTest, SplashScreenStopsInTheBackground) {
    EXPECT_FALSE(Application::showSplashScreenFinished());
    // The wait blocks until the skip has finished; without it the flag could be read too early.
    SkipSplashScreen::Skip().wait();
    EXPECT_TRUE(Application::showSplashScreenFinished());
}

TEST_F(GamePiecesTest, InputManagerIsDragBetweenBeginAndEnd) {
    // The touches below reach the area as drag events through this event system, so it has to
    // exist first.
    MakeEventSystem();
    Canvas* canvas = MakeOverlayCanvas();
    Image* area = MakeImage("DragArea", canvas->transform(), {}, {540, 960});
    auto* input = area->gameObject()->AddComponent<InputManager>();
    EXPECT_EQ(InputManager::Instance.get(), input);
    Vector2 centre(270, 480);
    InputInjector::TouchDown(0, centre);
    // Each injected touch gets a frame of its own, so that it is processed before the state is
    // checked.
    Frames(1);
    EXPECT_FALSE(input->IsDrag);  // a press is not a drag yet
    InputInjector::TouchMove(0, centre + Vector2(0, 120));
    Frames(1);
    EXPECT_TRUE(input->IsDrag);
    InputInjector::TouchMove(0, centre + Vector2(0, 240));
    Frames(1);
    EXPECT_TRUE(input->IsDrag);
    InputInjector::TouchUp(0, centre + Vector2(0, 240));
    Frames(1);
    EXPECT_FALSE(input->IsDrag);
}

TEST_F(GamePiecesTest, CallbacksFromOtherThreadsRunOnTheMainThreadInOrder) {
    auto* queue = GameObject::Create("ThreadedCallbackManager")->AddComponent<ThreadedCallbackManager>();
    GameObject* second = GameObject::Create("Another");
    Ptr<GameObject> secondRef = second;
    // The first component keeps the instance; this one's object is destroyed by the next frame, as
    // secondRef shows below.
    second->AddComponent<ThreadedCallbackManager>();
    EXPECT_EQ(ThreadedCallbackManager::instance.get(), queue);

    std::vector<int> ran;
    std::thread::id mainThread = std::this_thread::get_id();
    bool allOnMain = true;
    std::thread sdk([&] {
        for (int i = 1; i <= 3; ++i)
            ThreadedCallbackManager::AddCallback([&, i] {
                // i is captured by value because the loop and its thread are over when this runs;
                // the rest are locals of the test, which outlive the queue's work.
                ran.push_back(i);
                allOnMain = allOnMain && std::this_thread::get_id() == mainThread;
                // Added while the queue is being run, so it waits: the first frame gives 1, 2, 3
                // and the second appends 4.
                if (i == 1) ThreadedCallbackManager::AddCallback([&] { ran.push_back(4); });  // next frame
            });
    });
    // After the join all three callbacks are queued and no other thread touches ran. It is still
    // empty, so adding a callback does not run it on the caller's thread.
    sdk.join();
    EXPECT_TRUE(ran.empty());
    Frames(1);
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(secondRef, nullptr);
    Frames(1);
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_TRUE(allOnMain);
    EXPECT_EQ(ThreadedCallbackManager::pendingCount(), 0u);
}

TEST_F(GamePiecesTest, AdsControllerTakesItsSettingsAndMarksGameplay) {
    const AdsInfoSetting* setting = QuorAdsBase::Setting();
    // Stops the test on null, since the settings are dereferenced from here on.
    ASSERT_NE(setting, nullptr);
    EXPECT_EQ(setting->appOpenAdsProtectionCd, 5.0f);
    // Has to exist before the controller, whose id listing is checked below.
    LogCapture log;
    GameObject* go = GameObject::Create("AdsContr");
    auto* ads = go->AddComponent<AdsContr>();
    auto* copy = GameObject::Create("AdsContr2")->AddComponent<AdsContr>();
    Ptr<GameObject> copyRef = copy->gameObject();
    // The duplicate is switched off as soon as it is added, but its object is destroyed only by
    // the next frame.
    EXPECT_FALSE(copy->gameObject()->activeSelf());
    Frames(1);
    EXPECT_EQ(AdsContr::INSTANCE.get(), ads);
    EXPECT_EQ(copyRef, nullptr);
    EXPECT_EQ(ads->_adRewardedId, setting->rewardId);
    EXPECT_EQ(AdsContr::FORCE_ADS, setting->forceAdsCd);
    EXPECT_TRUE(log.Contains(
        "_adBannerId = " + setting->bannerId + "\n_adInterstitialId = " + setting->interstitialId +
        "\n_adRewardedId = " + setting->rewardId + "\n_adAppOpenId = " + setting->appOpenId));

    // Without a player who finished a level, the home is not gameplay; a level start always reports.
    AdsContr::HomeStart();
    EXPECT_FALSE(AdsContr::isgameplay);
    AdsContr::LevelStart(7);
    EXPECT_TRUE(log.Contains("Level7 Start"));
    AdsContr::LevelEnd(7);
    EXPECT_FALSE(AdsContr::isgameplay);
    // The number passed in becomes part of the message without a space, so 7 gives "Level7".
    EXPECT_TRUE(log.Contains("Level7 Complete"));
}

TEST_F(GamePiecesTest, PanelManagerOpensItsMainPanelAndRefusesUnknownOnes) {
    // CoroutinesManager looks for this object once, at its first access, so it must be there
    // before any panel code runs.
    GameObject::Create("CoroutinesManager")->AddComponent<CoroutinesDummy>();
    auto* ui = GameObject::Create("UIManager")->AddComponent<UIManager>();
    LogCapture log;
    // Its first frame opens the main panel, through the keyed asset system.
    for (int i = 0; i < 30 && !(ui->GetPanel("HomePanel") && ui->GetPanel("HomePanel")->isShow); ++i)
        Frames(1);
    // The loop gives up after 30 frames, so a panel that never opens fails here instead of hanging
    // the test.
    ASSERT_NE(ui->GetPanel("HomePanel"), nullptr);
    EXPECT_TRUE(ui->GetPanel("HomePanel")->isShow);
    EXPECT_EQ(ui->GetPanel("HomePanel")->Canvas->planeDistance, 50.0f);  // its layer
    auto missing = ui->ShowPanel("NoSuchPanel", {}, nullptr);
    for (int i = 0; i < 30 && !missing.IsCompleted(); ++i)
        Frames(1);
    // An unknown name is not an exception: the task completes normally, a message is logged and no
    // panel is stored.
    EXPECT_TRUE(missing.IsCompletedSuccessfully());
    EXPECT_TRUE(log.Contains("没有这个ui:         NoSuchPanel"));
    EXPECT_EQ(ui->GetPanel("NoSuchPanel"), nullptr);
    ui->HidePanel("PauseUI");
    EXPECT_TRUE(log.Contains("Panel PauseUI does not exist in the UIManager."));
    // Asking about a panel that was never opened simply answers false.
    EXPECT_FALSE(ui->IsPanelShow("PauseUI"));
    auto* second = GameObject::Create("UIManager2")->AddComponent<UIManager>();
    Ptr<GameObject> secondRef = second->gameObject();
    Frames(1);
    EXPECT_EQ(UIManager::Instance.get(), ui);
    EXPECT_EQ(secondRef, nullptr);
}

TEST_F(GamePiecesTest, ATestGameManagerSkipsTheStartUpSequence) {
    LogCapture log;
    GameObject* go = GameObject::Create("GameManager");
    // The object is inactive while the component is added, so the manager does not start before
    // its test flag is set; SetActive(true) then starts it with the flag in place.
    go->SetActive(false);
    auto* manager = go->AddComponent<GameManager>();
    manager->test = true;
    go->SetActive(true);
    Frames(2);
    EXPECT_FALSE(log.Contains("GameManager::Init"));
    // The skipped start-up also leaves the event bus unmade.
    EXPECT_EQ(manager->GameEventManager, nullptr);
}
