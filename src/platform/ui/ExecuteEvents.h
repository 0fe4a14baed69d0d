#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"

namespace th {

// Sends a UI event to handler components, as the event system does; also usable by game code (a
// mask overlay forwarding a tap to the button under its hole). Handler is one of EventHandlers.h's
// interfaces and `method` its method, e.g.
//     ExecuteEvents::ExecuteHierarchy(go, data, &IPointerClickHandler::OnPointerClick);
class ExecuteEvents {
public:
    // Calls `method` on every active and enabled component of `target` implementing Handler.
    // Returns whether there was one.
    template <class Handler, class Data>
    static bool Execute(GameObject* target, Data& data, void (Handler::*method)(Data&)) {
        if (!target) return false;
        std::vector<std::pair<std::shared_ptr<ObjectHandle>, Handler*>> handlers;
        Collect(target, handlers);
        for (auto& [handle, handler] : handlers) {
            if (handle->object) (handler->*method)(data);
        }
        return !handlers.empty();
    }

    // Sends to the nearest object from `root` upwards that can handle it; returns that object.
    template <class Handler, class Data>
    static GameObject* ExecuteHierarchy(GameObject* root, Data& data, void (Handler::*method)(Data&)) {
        GameObject* handlerObject = GetEventHandler<Handler>(root);
        if (handlerObject) Execute(handlerObject, data, method);
        return handlerObject;
    }

    // The nearest object from `root` upwards with an active and enabled Handler component.
    template <class Handler>
    static GameObject* GetEventHandler(GameObject* root) {
        for (Transform* t = root ? root->transform() : nullptr; t; t = t->parent()) {
            if (CanHandle<Handler>(t->gameObject())) return t->gameObject();
        }
        return nullptr;
    }

    template <class Handler>
    static bool CanHandle(const GameObject* go) {
        if (!go) return false;
        for (const auto& c : go->components()) {
            if (Accepts<Handler>(c.get())) return true;
        }
        return false;
    }

private:
    template <class Handler>
    static Handler* Accepts(Component* c) {
        auto* handler = dynamic_cast<Handler*>(c);
        if (!handler || c->isDestroying()) return nullptr;
        if (auto* b = dynamic_cast<Behaviour*>(c); b && !b->isActiveAndEnabled()) return nullptr;
        if (!c->gameObject()->activeInHierarchy()) return nullptr;
        return handler;
    }

    template <class Handler>
    static void Collect(GameObject* go,
                        std::vector<std::pair<std::shared_ptr<ObjectHandle>, Handler*>>& out) {
        for (const auto& c : go->components()) {
            if (Handler* h = Accepts<Handler>(c.get())) out.emplace_back(c->handle(), h);
        }
    }
};

}  // namespace th
