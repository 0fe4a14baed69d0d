#include "home/BrushButton.h"

#include "home/BrushManager.h"
#include "platform/core/GameObject.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Image.h"

namespace th {

TH_COMPONENT(BrushButton, manager, _Finishsprite);

void BrushButton::Onclick() {}

void BrushButton::ShowFinish() {
    Image* image = GetComponent<Image>();
    if (image && image->sprite != _Finishsprite) image->sprite = _Finishsprite;
}

void BrushButton::ChangeStateToFinish() {
    if (Image* image = GetComponent<Image>()) image->sprite = _Finishsprite;
}

}  // namespace th
