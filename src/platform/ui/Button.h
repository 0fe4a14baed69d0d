#pragma once

#include <string>
#include <vector>

#include "platform/core/Ptr.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UIEvent.h"

namespace th {

// A clickable widget: onClick runs when a press and its release both land on it (and it is
// interactable). onClick.AddListener returns an id for RemoveListener.
class Button : public Selectable, public IPointerClickHandler {
public:
    UIEvent<> onClick;

    // A call a scene or prefab file wired to onClick: its persistent listener, its target and the
    // method's name. Kept so a file that sets onClick again replaces them, and to describe them.
    struct FileCall {
        int listenerId = 0;
        Ptr<Object> target;
        std::string method;
    };
    std::vector<FileCall> fileCalls;

    void OnPointerClick(PointerEventData& eventData) override;
    // A click from code (the tutorial's forwarded tap): runs onClick when active and interactable.
    void Press();
};

}  // namespace th
