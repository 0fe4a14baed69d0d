/*
 * Checks loading, activating and unloading of scenes against small scenes made in code. SetUp
 * registers scenes whose builders create named objects with a Marker, and the markers log their
 * messages to g_events. A test then requests a load or unload, runs frames to let it happen, and
 * reads the scene list, the objects and the log. Requests are carried out in the order they were
 * made, so a load that is held back also blocks those behind it.
 */
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/log/LogCapture.h"
#include "support/EngineFixture.h"

using namespace th;

namespace {

std::vector<std::string> g_events;

class Marker : public Behaviour {
protected:
    void Awake() override { g_events.push_back(name() + ".Awake"); }
    void Start() override { g_events.push_back(name() + ".Start"); }
    void OnDestroy() override { g_events.push_back(name() + ".OnDestroy"); }
};

// The builder keeps its own copy of the object names because it runs later, when the scene is
// loaded. Returning true tells the loader that the scene was built.
SceneSource SceneWith(const std::string& scene, std::vector<std::string> objects) {
    return {scene, "Scenes/" + scene, [objects](Scene) {
                for (const auto& n : objects)
                    GameObject::Create(n)->AddComponent<Marker>();
                return true;
            }};
}

class Scenes : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        g_events.clear();
        // The order gives the build indices: Start is 0 and Main is 1. Home and UI are registered
        // separately, and the tests load them by name.
        SceneManager::SetBuildList({SceneWith("Start", {"Init"}), SceneWith("Main", {"GameManager", "Bus"})});
        SceneManager::RegisterScene(SceneWith("Home", {"HomeManager"}));
        SceneManager::RegisterScene(SceneWith("UI", {"Canvas"}));
    }

    static std::vector<std::string> LoadedNames() {
        std::vector<std::string> names;
        for (int i = 0; i < SceneManager::sceneCount(); ++i)
            names.push_back(SceneManager::GetSceneAt(i).name());
        return names;
    }
};

}  // namespace

TEST_F(Scenes, SingleLoadReplacesAndAdditiveAdds) {
    std::vector<std::string> loaded;
    SceneManager::sceneLoaded().Add([&](Scene s, LoadSceneMode mode) {
        loaded.push_back(s.name() + (mode == LoadSceneMode::Single ? ":single" : ":additive"));
    });
    SceneManager::LoadScene(0);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Untitled");  // loads at the next frame
    Frames(1);
    EXPECT_EQ(LoadedNames(), std::vector<std::string>{"Start"});
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 0);

    SceneManager::LoadScene("Home", LoadSceneMode::Additive);
    Frames(1);
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"Start", "Home"}));
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Start");  // additive loads leave the active scene

    SceneManager::LoadScene("Main");
    Frames(1);
    EXPECT_EQ(LoadedNames(), std::vector<std::string>{"Main"});
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 1);  // found by name, still a build-list scene
    EXPECT_EQ(GameObject::Find("Init"), nullptr);
    EXPECT_NE(GameObject::Find("GameManager"), nullptr);
    EXPECT_EQ(loaded, (std::vector<std::string>{"Start:single", "Home:additive", "Main:single"}));
    // Awake of every object of a scene comes before any Start.
    std::vector<std::string> mainEvents(g_events.end() - 4, g_events.end());
    EXPECT_EQ(mainEvents,
              (std::vector<std::string>{"GameManager.Awake", "Bus.Awake", "GameManager.Start", "Bus.Start"}));
}

TEST_F(Scenes, KeptObjectsSurviveSingleLoads) {
    SceneManager::LoadScene("Main");
    Frames(1);
    GameObject* gm = GameObject::Find("GameManager");
    // Moves the object into a scene of its own, which a single load does not clear. The same
    // pointer is found afterwards, while Bus goes with Main.
    SceneManager::DontDestroyOnLoad(gm);
    EXPECT_EQ(gm->scene().name(), "DontDestroyOnLoad");
    SceneManager::LoadScene("UI");
    Frames(1);
    EXPECT_EQ(GameObject::Find("GameManager"), gm);
    EXPECT_EQ(GameObject::Find("Bus"), nullptr);
    EXPECT_EQ(SceneManager::sceneCount(), 1);  // the kept scene is not counted
}

TEST_F(Scenes, AsyncProgressHoldsAtPointNineUntilActivationAllowed) {
    auto op = SceneManager::LoadSceneAsync(1);
    // Must be set before the first frame, or the scene could activate as soon as it is ready.
    op->SetAllowSceneActivation(false);
    std::vector<float> progress;
    for (int i = 0; i < 5; ++i) {
        Frames(1);
        progress.push_back(op->progress());
    }
    // Progress rises by 0.45 a frame and stops at 0.9 from the second frame on. The last step to 1
    // belongs to the activation.
    EXPECT_EQ(progress, (std::vector<float>{0.45f, 0.9f, 0.9f, 0.9f, 0.9f}));
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(GameObject::Find("GameManager"), nullptr);

    // A held load keeps later operations waiting.
    auto later = SceneManager::LoadSceneAsync("Home", LoadSceneMode::Additive);
    Frames(3);
    EXPECT_FALSE(later->isDone());

    bool completed = false;
    // The callback stores isDone() as it sees it, so the check below also proves that the
    // operation counts as done by the time it is called.
    op->OnCompleted([&](AsyncOperation& o) { completed = o.isDone(); });
    op->SetAllowSceneActivation(true);
    Frames(1);
    EXPECT_TRUE(completed);
    EXPECT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(op->scene().name(), "Main");
    // Releasing the first load lets the queue move on, and both scenes finish within this one
    // frame.
    EXPECT_TRUE(later->isDone());
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"Main", "Home"}));
}

TEST_F(Scenes, UnloadDestroysTheSceneAndMovesTheActiveScene) {
    SceneManager::LoadScene("UI");
    // Both requests are carried out in the next frame, in this order. The other way round, the
    // single load of UI would replace Home.
    SceneManager::LoadScene("Home", LoadSceneMode::Additive);
    Frames(1);
    ASSERT_TRUE(SceneManager::SetActiveScene(SceneManager::GetSceneByName("Home")));
    std::vector<std::string> unloaded;
    SceneManager::sceneUnloaded().Add([&](Scene s) { unloaded.push_back(std::to_string(s.handle())); });
    // The handle is kept to show that it turns invalid once its scene is gone.
    Scene home = SceneManager::GetActiveScene();
    auto op = SceneManager::UnloadSceneAsync(home);
    Frames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_FALSE(home.IsValid());
    EXPECT_EQ(unloaded.size(), 1u);
    EXPECT_EQ(g_events.back(), "HomeManager.OnDestroy");
    // The active scene was the one unloaded, so the remaining scene takes over.
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "UI");
}

TEST_F(Scenes, UnknownOrFailingScenesReportAndLeaveNothing) {
    LogCapture log;
    auto unknown = SceneManager::LoadSceneAsync("Nowhere");
    // An unknown name fails at once, without a frame, and logs a single error.
    EXPECT_TRUE(unknown->isDone());
    EXPECT_TRUE(unknown->failed());
    EXPECT_EQ(log.messages(LogLevel::Error).size(), 1u);

    // This builder fails after it has already made an object, so the loader has something to clean
    // up.
    SceneManager::RegisterScene({"Broken", "", [](Scene) {
                                     GameObject::Create("Half")->AddComponent<Marker>();
                                     return false;
                                 }});
    size_t before = Engine::objectCount();
    auto broken = SceneManager::LoadSceneAsync("Broken", LoadSceneMode::Additive);
    Frames(3);
    EXPECT_TRUE(broken->isDone());
    EXPECT_TRUE(broken->failed());
    // The half-built object is gone again. An empty log shows that waking waits for the builder's
    // success, and that an object that was not awake gets no OnDestroy.
    EXPECT_EQ(Engine::objectCount(), before);
    EXPECT_TRUE(g_events.empty());  // the half-built object never woke
    EXPECT_FALSE(SceneManager::GetSceneByName("Broken").IsValid());
}
