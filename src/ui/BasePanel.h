#pragma once

#include <any>
#include <functional>
#include <string>

#include "platform/async/Routine.h"
#include "platform/async/RoutineHandle.h"
#include "platform/async/Task.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ptr.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "ui/PanelType.h"

namespace th {

// The base of every panel: a fade-in on show, a fade-out on hide and close. Lives on the root object of
// the panel's template; the panel manager registers it under its name.
class BasePanel : public Behaviour {
public:
    PanelType panelType = PanelType::NonPopup;
    // The panel's root canvas (a camera canvas), set in the template.
    Ptr<th::Canvas> Canvas;
    // The callback of the last Show; derived panels decide when to call it.
    std::function<void()> _showCB;
    bool isShow = false;
    // Drives the fades; absent when the panel object has none.
    Ptr<CanvasGroup> canvasGroup;
    std::string _pnlName;

    // Stores the callback, activates the panel object, marks it shown and fades it in.
    virtual void Show(std::any obj, std::function<void()> showCB);
    // Fades out, then deactivates; the panel stays registered.
    virtual Task<void> Hide();
    // Fades out, then the panel manager destroys and unregisters it.
    virtual Task<void> Close();
    void Init(std::string panelName) { _pnlName = std::move(panelName); }

protected:
    // The creation hook: every button of the panel clicks, and the fades find their group.
    void Awake() override;
    // Called at the start of Hide.
    virtual void OnHide() {}
    // About one second from alpha 0 to 1, at any frame rate.
    virtual Routine ShowAnimation();
    // From the current alpha down to 0, about one second from fully shown. It ends a fade-in still
    // running; a Show during the fade ends the fade-out instead (and the panel stays up).
    Task<void> HideAnimation();
    bool receivesUpdates() const override { return false; }

private:
    RoutineHandle showing_;
    // Counts Show calls, so a hide or close that a later Show overtook lets the panel be.
    int shows_ = 0;
};

}  // namespace th
