#pragma once

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ptr.h"
#include "platform/math/Vector3.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"

namespace th {

// Makes a button or a room object something the tutorial can point at: registered with the guide
// manager under BindBtn, and its button's clicks reported as GuideButtonClick with that key.
class GuideBind : public Behaviour {
public:
    Ptr<Button> btn;
    // The key before any re-keying; re-keys always build on it.
    std::string _orgBindBtn;
    std::string BindBtn;
    // For an object in a room, the camera that sees it; empty for screen widgets.
    Ptr<Camera> BindCamera;
    // Registers only through SetGuideValue (cards, map buttons, home spots whose key depends on data).
    bool bReBind = false;

    void OnClick();
    // Registers the binding under its base key followed by `newValue`, in place of its current key.
    void SetGuideValue(const std::string& newValue);
    // Where the object is on screen through BindCamera; zero without one.
    Vector3 VScreeen() const;

protected:
    void Start() override;

private:
    int clickId_ = -1;
};

}  // namespace th
