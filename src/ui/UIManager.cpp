/*
 * Loads panels on demand and keeps them for reuse. ShowPanel takes a registered panel or awaits
 * LoadAndRegister, which gets the object from LoadBasePanel and passes it to Register; a coroutine
 * then calls the panel's Show one frame later. panelDictionary holds finished panels and loading_
 * the loads under way, so overlapping requests for one name share a load. SetLoading and IsLoading
 * track scene switches apart from the panels.
 */
#include "ui/UIManager.h"

#include <utility>

#include "content/ResourceManager.h"
#include "flow/CoroutinesManager.h"
#include "flow/MusicController.h"
#include "platform/async/RoutineWait.h"
#include "platform/log/Debug.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "ui/UIName.h"

namespace th {

TH_COMPONENT(UIManager, UIcamera, B_LoadingPanel, LoadingCover);

void UIManager::Awake() {
    if (Instance && Instance.get() != this) {
        Object::Destroy(gameObject());
        return;
    }
    Instance = this;
    panelDictionary.clear();
    // A cover placed in the scene is the first switch's: the game comes up under it.
    if (!LoadingCover.empty() && B_LoadingPanel) {
        cover_ = B_LoadingPanel->GetComponentInChildren<Loading>();
        // With a cover already standing, IsLoading is true from the start and stays so until
        // SetLoading(false).
        switching_ = static_cast<bool>(cover_);
    }
}

void UIManager::Start() {
    // A duplicate manager must not open the home panel a second time.
    if (Instance.get() != this) return;
    ShowPanel(UIName::HomePanel, {}, nullptr).Forget();
}

Task<void> UIManager::ShowPanel(std::string panelName, std::any obj, std::function<void()> showCB) {
    Ptr<UIManager> self = this;
    Ptr<BasePanel> panel;
    auto found = panelDictionary.find(panelName);
    // A name can stay registered after its panel object is gone; the empty Ptr then leads to a
    // fresh load.
    if (found != panelDictionary.end() && found->second) {
        panel = found->second;
        panel->gameObject()->SetActive(true);
    } else {
        // One load per name: a show that finds a load under way waits for it.
        auto pending = loading_.find(panelName);
        Task<Ptr<BasePanel>> load =
            pending != loading_.end() ? pending->second : LoadAndRegister(self, panelName);
        // Only an unfinished load is stored. LoadAndRegister erases the name when it finishes, so
        // storing a load that completed at once would leave an entry nobody removes.
        if (!load.IsCompleted()) loading_[panelName] = load;
        panel = co_await load;
        if (!panel || !self) co_return;
    }
    CoroutinesManager::Instance().NewCoroutines(showNextsecend(panel, std::move(obj), std::move(showCB)));
}

Task<Ptr<BasePanel>> UIManager::LoadAndRegister(Ptr<UIManager> self, std::string panelName) {
    Ptr<GameObject> go = co_await self->LoadBasePanel(panelName);
    // Erased before the result is checked, so a failed load does not block the next attempt.
    if (self) self->loading_.erase(panelName);
    if (!go || !self) co_return nullptr;
    co_return self->Register(go.get(), panelName);
}

void UIManager::AddClickSounds(GameObject* root) {
    if (!root) return;
    for (Button* button : root->GetComponentsInChildren<Button>(true))
        button->onClick.AddListener([] { MusicController::Click(); });
}

void UIManager::UseUICamera(Canvas* canvas, PanelType layer) {
    UIManager* ui = Instance.get();
    if (!canvas || !ui || !ui->UCamera() || canvas->worldCamera) return;
    canvas->worldCamera = ui->UIcamera;
    // The enum value is the distance itself: Popup gives 25.
    canvas->planeDistance = static_cast<float>(static_cast<int32_t>(layer));
}

Task<Ptr<GameObject>> UIManager::LoadBasePanel(std::string panelName) {
    Ptr<GameObject> go;
    try {
        go = co_await ResourceManager::Instance()->LoadUI(panelName);
    } catch (const std::exception&) {
        go = nullptr;  // a name without template: told below like an empty result
    }
    if (!go) Debug::Log("没有这个ui:         " + panelName);
    co_return go;
}

BasePanel* UIManager::Register(GameObject* go, const std::string& panelName) {
    go->transform()->SetParent(transform(), true);
    go->SetName(panelName);
    BasePanel* panel = go->GetComponent<BasePanel>();
    if (!panel) {
        Debug::LogError("UI '" + panelName + "' has no panel on its root");
        return nullptr;
    }
    if (panel->Canvas) {
        panel->Canvas->planeDistance = static_cast<float>(static_cast<int>(panel->panelType));
        panel->Canvas->worldCamera = UIcamera;
    }
    panel->Init(panelName);
    panelDictionary[panelName] = panel;
    return panel;
}

Routine UIManager::showNextsecend(Ptr<BasePanel> panel, std::any obj, std::function<void()> showCB) {
    co_await NextFrame();
    if (panel) panel->Show(std::move(obj), std::move(showCB));
}

void UIManager::HidePanel(const std::string& panelName) {
    auto found = panelDictionary.find(panelName);
    if (found == panelDictionary.end()) {
        Debug::LogWarning("Panel " + panelName + " does not exist in the UIManager.");
        return;
    }
    if (found->second) found->second->gameObject()->SetActive(false);
}

void UIManager::RemovePnl(const std::string& panelName) {
    auto found = panelDictionary.find(panelName);
    if (found == panelDictionary.end()) return;
    if (found->second) Object::Destroy(found->second->gameObject());
    panelDictionary.erase(found);
}

BasePanel* UIManager::GetPanel(const std::string& pnlName) const {
    auto found = panelDictionary.find(pnlName);
    return found == panelDictionary.end() ? nullptr : found->second.get();
}

bool UIManager::IsPanelShow(const std::string& panelName) const {
    BasePanel* panel = GetPanel(panelName);
    return panel && panel->gameObject()->activeSelf();
}

void UIManager::SetLoading(bool vis) {
    switching_ = vis;
    if (LoadingCover.empty()) {
        if (B_LoadingPanel) B_LoadingPanel->SetActive(vis);
        return;
    }
    // Stays active when lowering too, because the cover is a child of this layer and could not be
    // seen fading out under an inactive parent.
    if (B_LoadingPanel) B_LoadingPanel->SetActive(true);
    // Lowering needs nothing more: the cover sees the switch is over and closes itself.
    if (!vis || (cover_ && !cover_->closing())) return;
    // Reached only when raising with no cover, or with one already closing. Raising twice keeps
    // one cover; raising again during a fade makes a second, which cover_ then follows.
    GameObject* made = LoadingCover.Instantiate(B_LoadingPanel ? B_LoadingPanel->transform() : transform());
    cover_ = made ? made->GetComponent<Loading>() : nullptr;
    // Without a Loading component the object could not close itself and would stay on screen.
    if (made && !cover_) {
        Debug::LogError("UIManager: the loading cover '" + LoadingCover.key + "' has no Loading component");
        Object::Destroy(made);
    }
}

bool UIManager::IsLoading() const {
    if (LoadingCover.empty()) return B_LoadingPanel && B_LoadingPanel->activeSelf();
    return switching_;
}

}  // namespace th
