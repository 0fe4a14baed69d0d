/*
 * Follows panels through the panel manager: loading from a template, showing, fading, hiding,
 * closing and loading anew. SetUp puts probe templates for four layers into the resolver and makes
 * the manager; the probe panel then counts its own Awake, Show and OnHide calls. Loading and
 * fading take frames to finish, so a test starts an action, runs a known number of frames and
 * compares the counters, the isShow flag and the active state at that point.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UIFixture.h"
#include "platform/log/LogCapture.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "ui/UIName.h"

namespace th::test {

// A panel that counts what the manager does to it.
class ProbePanel : public BasePanel {
public:
    // Shared by all instances and so tells how many were made; SetUp resets it, as it outlives a
    // single test. The other counters belong to one instance and start at 0 when a panel is loaded
    // again.
    static inline int created = 0;
    int shows = 0;
    int hides = 0;
    std::string lastObj;

    void Show(std::any obj, std::function<void()> showCB) override {
        ++shows;
        // The pointer form of any_cast gives null instead of throwing when the argument is empty
        // or no string, and lastObj then keeps its old value. It has to come before the move in
        // the next line.
        if (const auto* text = std::any_cast<std::string>(&obj)) lastObj = *text;
        BasePanel::Show(std::move(obj), std::move(showCB));
    }

protected:
    void Awake() override {
        ++created;
        BasePanel::Awake();
    }
    void OnHide() override { ++hides; }
};

TH_COMPONENT(ProbePanel).Base<BasePanel>();

namespace {

class PanelManagerTest : public UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        ProbePanel::created = 0;
        for (int layer : {1, 25, 50, 100})
            Probe("Probe" + std::to_string(layer), layer);
        manager = MakeManager();
        Frames(1);  // the manager's first frame opens the main panel
    }
    // A panel template "UI/<name>/<name>" at that layer, with a fade group and an inactive button.
    void Probe(const std::string& name, int layer) {
        // The key has to match the path that the manager looks up for the panel name, and the
        // layer is spliced in as the panelType number.
        resolver->prefabs["UI/" + name + "/" + name] =
            R"({"root": {"id": "p", "name": "x", "rectTransform": {},
            "components": [{"Canvas": {"renderMode": "ScreenSpaceCamera"}}, {"CanvasGroup": {}},
                           {"ProbePanel": {"panelType": )" +
            std::to_string(layer) +
            R"(, "Canvas": {"ref": "p"}}}],
            "children": [{"name": "Btn", "active": false, "rectTransform": {}, "components": [{"Button": {}}]}]}})";
    }
    ProbePanel* Panel(const std::string& name) const {
        return dynamic_cast<ProbePanel*>(manager->GetPanel(name));
    }
    // Only starts the work; frames have to be run before the panel is registered and shown.
    void Show(const std::string& name, std::any obj = {}) {
        manager->ShowPanel(name, std::move(obj), nullptr).Forget();
    }

    UIManager* manager = nullptr;
};

TEST_F(PanelManagerTest, ThePanelStatesFromShownToReloaded) {
    struct Row {
        const char* step;
        bool registered;
        bool active;
        bool isShow;
        int hides;    // OnHide calls so far
        int created;  // instances made so far
    };
    const std::string name = "Probe50";
    Ptr<ProbePanel> first;
    auto check = [&](const Row& row) {
        SCOPED_TRACE(row.step);
        ProbePanel* panel = Panel(name);
        EXPECT_EQ(panel != nullptr, row.registered);
        // IsPanelShow follows the active state, not isShow: a panel that is fading out still
        // counts as shown.
        EXPECT_EQ(manager->IsPanelShow(name), row.registered && row.active);
        if (panel) {
            EXPECT_EQ(panel->isShow, row.isShow);
            EXPECT_EQ(panel->hides, row.hides);
        }
        EXPECT_EQ(ProbePanel::created, row.created);
    };

    Show(name);
    Frames(1);  // loaded, registered and active; Show comes one frame later
    ASSERT_NE(Panel(name), nullptr);
    first = Panel(name);
    EXPECT_EQ(first->shows, 0);
    check({"loaded, before its Show", true, true, false, 0, 1});
    Frames(1);
    EXPECT_EQ(first->shows, 1);
    check({"shown", true, true, true, 0, 1});
    Frames(70);
    EXPECT_FLOAT_EQ(first->canvasGroup->alpha(), 1.0f);

    // Hide runs its first part at once, so isShow is off and OnHide is counted before a frame has
    // passed.
    Task<void> hide = first->Hide();
    check({"hiding: OnHide ran, still active while it fades", true, true, false, 1, 1});
    Frames(70);
    EXPECT_TRUE(hide.IsCompletedSuccessfully());
    check({"hidden after the fade", true, false, false, 1, 1});

    Show(name, std::string("again"));
    Frames(2);
    check({"shown again from hidden, same instance", true, true, true, 1, 1});
    EXPECT_EQ(Panel(name), first.get());
    EXPECT_EQ(first->lastObj, "again");

    manager->HidePanel(name);
    check({"HidePanel: inactive at once, no OnHide, isShow kept", true, false, true, 1, 1});
    Show(name);
    Frames(2);
    check({"shown after HidePanel", true, true, true, 1, 1});
    Frames(70);

    Task<void> close = first->Close();
    // 30 and then 40 frames split the closing: the first check falls inside the fade, the second
    // after its end.
    Frames(30);
    check({"closing: registered while it fades, OnHide not called", true, true, false, 1, 1});
    Frames(40);
    EXPECT_TRUE(close.IsCompletedSuccessfully());
    check({"closed", false, false, false, 1, 1});
    // The manager has already let go of the panel; the object itself is gone one frame later,
    // which the Ptr shows by reading as false.
    Frames(1);
    EXPECT_FALSE(first);  // destroyed

    Show(name);
    Frames(2);
    check({"reloaded after Close: a new instance", true, true, true, 0, 2});
}

TEST_F(PanelManagerTest, EachLayerIsTheCanvasPlaneDistanceAndTheCameraIsTheUICamera) {
    for (int layer : {1, 25, 50, 100})
        Show("Probe" + std::to_string(layer));
    Frames(2);
    for (int layer : {1, 25, 50, 100}) {
        ProbePanel* panel = Panel("Probe" + std::to_string(layer));
        ASSERT_NE(panel, nullptr) << layer;
        EXPECT_FLOAT_EQ(panel->Canvas->planeDistance, static_cast<float>(layer));
        EXPECT_EQ(panel->Canvas->worldCamera.get(), manager->UCamera());
        EXPECT_EQ(panel->transform()->parent(), manager->transform());
        // The template's root is called x, so this name must have been set from the panel name on
        // loading.
        EXPECT_EQ(panel->gameObject()->name(), "Probe" + std::to_string(layer));
        EXPECT_EQ(panel->_pnlName, "Probe" + std::to_string(layer));
    }
}

TEST_F(PanelManagerTest, UnknownNamesAreLoggedAndChangeNothing) {
    LogCapture log;
    Show("NoSuchPanel");
    Frames(3);
    EXPECT_TRUE(log.Contains("没有这个ui:         NoSuchPanel"));
    EXPECT_EQ(manager->GetPanel("NoSuchPanel"), nullptr);
    EXPECT_FALSE(manager->IsPanelShow("NoSuchPanel"));
    manager->HidePanel("NoSuchPanel");
    EXPECT_TRUE(log.Contains("Panel NoSuchPanel does not exist in the UIManager."));
    manager->RemovePnl("NoSuchPanel");
    // The calls above must not leave an empty entry under the unknown name.
    EXPECT_EQ(manager->panelDictionary.count("NoSuchPanel"), 0u);
}

TEST_F(PanelManagerTest, TwoShowsBeforeTheFirstLoadEndsMakeOneInstanceShownTwice) {
    // No frame runs between the two calls, so the second arrives while the first is still loading.
    // It has to join that load rather than make another panel; both Shows still run, the later
    // argument last.
    Show("Probe25", std::string("first"));
    Show("Probe25", std::string("second"));
    Frames(4);
    EXPECT_EQ(ProbePanel::created, 1);
    ASSERT_NE(Panel("Probe25"), nullptr);
    EXPECT_EQ(Panel("Probe25")->shows, 2);
    EXPECT_EQ(Panel("Probe25")->lastObj, "second");
    EXPECT_EQ(manager->transform()->Find("Probe25")->gameObject(), Panel("Probe25")->gameObject());
}

TEST_F(PanelManagerTest, AHideDuringTheFadeInEndsTheFadeIn) {
    Show("Probe1");
    Frames(2);
    ProbePanel* panel = Panel("Probe1");
    ASSERT_NE(panel, nullptr);
    Frames(20);  // a third of the way in
    float reached = panel->canvasGroup->alpha();
    // A full fade takes about 60 frames, so 20 give an alpha near 0.33. The bounds make sure that
    // the hide starts in mid-fade.
    ASSERT_GT(reached, 0.2f);
    ASSERT_LT(reached, 0.5f);
    Task<void> hide = panel->Hide();
    float previous = reached;
    for (int i = 0; i < 40 && !hide.IsCompleted(); ++i) {
        Frames(1);
        // A fade-in still running beside the fade-out would push the alpha up again in some frame.
        EXPECT_LE(panel->canvasGroup->alpha(), previous) << i;  // only ever down
        previous = panel->canvasGroup->alpha();
    }
    EXPECT_TRUE(hide.IsCompletedSuccessfully());
    EXPECT_FALSE(panel->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(panel->canvasGroup->alpha(), 0.0f);
}

TEST_F(PanelManagerTest, AShowDuringTheFadeOutKeepsThePanelUp) {
    Show("Probe1");
    Frames(70);
    ProbePanel* panel = Panel("Probe1");
    Task<void> hide = panel->Hide();
    Frames(20);
    Show("Probe1");
    Frames(80);
    // The hide only has to end, in whatever way; what counts is that its closing step does not
    // switch off the panel that was shown again.
    EXPECT_TRUE(hide.IsCompleted());
    EXPECT_TRUE(panel->gameObject()->activeSelf());
    EXPECT_TRUE(panel->isShow);
    EXPECT_FLOAT_EQ(panel->canvasGroup->alpha(), 1.0f);
}

TEST_F(PanelManagerTest, PanelsShowWhileTheManagerIsHiddenAndEveryButtonClicks) {
    Show("Probe100");
    Frames(2);
    manager->gameObject()->SetActive(false);
    // The panel is a child of the manager and so not active in the hierarchy now; the answer has
    // to rest on the panel's own flag.
    EXPECT_TRUE(manager->IsPanelShow("Probe100"));
    manager->gameObject()->SetActive(true);

    // The inactive button of the template got the click sound when the panel was made.
    Button* button = Panel("Probe100")->GetComponentInChildren<Button>(true);
    ASSERT_NE(button, nullptr);
    button->gameObject()->SetActive(true);
    size_t before = Clicks();
    button->Press();
    EXPECT_EQ(Clicks(), before + 1);

    // A tree that is not a panel gets it through BindBtnSound.
    GameObject* hud = GameObject::Create("Hud");
    GameObject* inner = GameObject::Create("Inner", hud->transform());
    // Switched off before the binding, so BindBtnSound has to reach into inactive children as
    // well.
    inner->SetActive(false);
    Button* hudButton = GameObject::Create("Pause", inner->transform())->AddComponent<Button>();
    manager->BindBtnSound(hud);
    inner->SetActive(true);
    hudButton->Press();
    EXPECT_EQ(Clicks(), before + 2);
}

TEST_F(PanelManagerTest, EveryPanelNameHasATemplateThatLoads) {
    LogCapture log;
    const char* names[] = {UIName::HomePanel,        UIName::PauseUI,          UIName::GameEendingUI,
                           UIName::LevelFinishWinUI, UIName::AccomplishmentUI, UIName::SteerUI,
                           UIName::MaskUI,           UIName::MiniHintUI,       UIName::HomeUI,
                           UIName::DebugUI,          UIName::HomeHintUI,       UIName::OPUI};
    for (const char* name : names)
        Show(name);
    Frames(4);
    for (const char* name : names) {
        BasePanel* panel = manager->GetPanel(name);
        ASSERT_NE(panel, nullptr) << name;
        EXPECT_TRUE(panel->isShow) << name;
        ASSERT_NE(panel->Canvas, nullptr) << name;
        // The panelType number itself is the distance, hence the cast through int.
        EXPECT_FLOAT_EQ(panel->Canvas->planeDistance, static_cast<float>(static_cast<int>(panel->panelType)))
            << name;
    }
    // A panel can come up although something was logged as an error on the way; each such line
    // fails the test with its own text.
    for (const std::string& line : log.messages(LogLevel::Error))
        ADD_FAILURE() << line;
}

TEST_F(PanelManagerTest, TheManagerOpensTheMainPanelAndASecondManagerRemovesItself) {
    Frames(3);
    EXPECT_TRUE(manager->IsPanelShow(UIName::HomePanel));
    // Held in a Ptr, which reads as false once its object is destroyed; the first manager has to
    // stay the Instance.
    Ptr<UIManager> second = MakeManager();
    Frames(1);
    EXPECT_EQ(UIManager::Instance.get(), manager);
    EXPECT_FALSE(second);
}

}  // namespace
}  // namespace th::test
