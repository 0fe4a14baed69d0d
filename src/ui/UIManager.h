#pragma once

#include <any>
#include <functional>
#include <map>
#include <string>

#include "platform/async/Routine.h"
#include "platform/async/Task.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ptr.h"
#include "platform/render/Camera.h"
#include "platform/scene/PrefabRef.h"
#include "ui/BasePanel.h"
#include "ui/Loading.h"

namespace th {

// The panel manager, on an object of the "UI" scene (which stays loaded under the home, map and level
// scenes). Loads panels by name, keeps them under that name until closed, shows and hides them, puts
// each panel's canvas at its layer's distance from the UI camera, and owns the loading overlay that
// scene switches raise and lower.
class UIManager : public Behaviour {
public:
    // The one manager; a second one destroys its own object when it wakes.
    static inline Ptr<UIManager> Instance;

    // Draws every panel canvas; set in the scene.
    Ptr<Camera> UIcamera;
    // Every loaded panel under its name, shown or hidden.
    std::map<std::string, Ptr<BasePanel>> panelDictionary;
    // The full-screen loading overlay; set in the scene. With a cover prefab it is the layer the
    // covers are made in; without one it is the overlay itself, shown and hidden.
    Ptr<GameObject> B_LoadingPanel;
    // The cover each scene switch puts up (a `Loading`, which closes itself when the switch is over).
    PrefabRef LoadingCover;

    Camera* UCamera() const { return UIcamera.get(); }

    // Makes the panel present and active (loading it the first time), and one frame later calls its
    // Show(obj, showCB). Callers do not wait for it.
    Task<void> ShowPanel(std::string panelName, std::any obj, std::function<void()> showCB);
    // A new instance of the panel's template, or null (logged) when there is none.
    Task<Ptr<GameObject>> LoadBasePanel(std::string panelName);
    // Deactivates the panel at once: no fade, no OnHide.
    void HidePanel(const std::string& panelName);
    // Destroys the panel's object and forgets the name.
    void RemovePnl(const std::string& panelName);
    BasePanel* GetPanel(const std::string& pnlName) const;
    // Registered and its own object active.
    bool IsPanelShow(const std::string& panelName) const;
    // Shows (true) or hides (false) the loading overlay: true puts up a cover unless one stands;
    // false ends the switch, and the cover then fades out by itself.
    void SetLoading(bool vis);
    // From SetLoading(true) to SetLoading(false): a switch is under way.
    bool IsLoading() const;
    // The cover standing now (closing or not), if any.
    Loading* LoadingCoverShown() const { return cover_.get(); }
    // Adds the click sound to every button below goPanel, inactive ones included (the level HUD,
    // which is not a panel, uses it).
    void BindBtnSound(GameObject* goPanel) { AddClickSounds(goPanel); }
    static void AddClickSounds(GameObject* root);
    // A canvas of a content scene (a level, the map) draws through the UI camera of the "UI" scene,
    // which its file cannot name: it is given here, at `layer`'s distance, when the file left the
    // camera open and a panel manager exists.
    static void UseUICamera(Canvas* canvas, PanelType layer);

    // The delayed show: one frame, then the panel's Show.
    static Routine showNextsecend(Ptr<BasePanel> panel, std::any obj, std::function<void()> showCB);

protected:
    void Awake() override;
    void Start() override;

private:
    // Registers a freshly loaded panel object under its name; null when it carries no panel.
    BasePanel* Register(GameObject* go, const std::string& panelName);
    // Loads and registers a panel; a second show of the same name meanwhile waits for this one.
    static Task<Ptr<BasePanel>> LoadAndRegister(Ptr<UIManager> self, std::string panelName);

    bool switching_ = false;
    Ptr<Loading> cover_;
    // Loads under way, by name.
    std::map<std::string, Task<Ptr<BasePanel>>> loading_;
};

}  // namespace th
