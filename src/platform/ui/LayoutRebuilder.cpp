#include "platform/ui/LayoutRebuilder.h"

#include <algorithm>

#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/LayoutInterfaces.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"

namespace th {

namespace {

std::vector<Component*>& Registered() {
    static std::vector<Component*> list;
    static bool hooked = [] {
        Engine::AddResetHook([] { list.clear(); });
        return true;
    }();
    (void)hooked;
    return list;
}

bool Usable(const Component* c) {
    auto* b = dynamic_cast<const Behaviour*>(c);
    return !b || b->isActiveAndEnabled();
}

template <class Interface>
void ComponentsOf(const RectTransform* rect, std::vector<Interface*>& out) {
    out.clear();
    for (const auto& c : rect->gameObject()->components()) {
        if (auto* i = dynamic_cast<Interface*>(c.get()); i && Usable(c.get())) out.push_back(i);
    }
}

bool HasGroup(const RectTransform* rect) {
    for (const auto& c : rect->gameObject()->components()) {
        if (dynamic_cast<const ILayoutGroup*>(c.get()) && Usable(c.get())) return true;
    }
    return false;
}

// Leaves first: a group sums children whose sizes are known.
void Calculate(RectTransform* rect, bool horizontal) {
    if (!rect || !rect->gameObject()->activeInHierarchy()) return;
    std::vector<ILayoutElement*> elements;
    ComponentsOf(rect, elements);
    if (elements.empty() && !HasGroup(rect)) return;
    for (Transform* child : rect->children())
        Calculate(dynamic_cast<RectTransform*>(child), horizontal);
    for (ILayoutElement* e : elements) {
        if (horizontal) {
            e->CalculateLayoutInputHorizontal();
        } else {
            e->CalculateLayoutInputVertical();
        }
    }
}

// Top first: a group sizes its children before they arrange theirs.
void Control(RectTransform* rect, bool horizontal) {
    if (!rect || !rect->gameObject()->activeInHierarchy()) return;
    std::vector<ILayoutController*> controllers;
    ComponentsOf(rect, controllers);
    if (controllers.empty()) return;
    auto run = [&](ILayoutController* c) {
        if (horizontal) {
            c->SetLayoutHorizontal();
        } else {
            c->SetLayoutVertical();
        }
    };
    for (ILayoutController* c : controllers)
        if (dynamic_cast<ILayoutSelfController*>(c)) run(c);
    for (ILayoutController* c : controllers)
        if (!dynamic_cast<ILayoutSelfController*>(c)) run(c);
    for (Transform* child : rect->children())
        Control(dynamic_cast<RectTransform*>(child), horizontal);
}

int DepthOf(const Transform* t) {
    int d = 0;
    for (; t->parent(); t = t->parent())
        ++d;
    return d;
}

}  // namespace

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* layoutRoot) {
    if (!layoutRoot) return;
    Calculate(layoutRoot, true);
    Control(layoutRoot, true);
    Calculate(layoutRoot, false);
    Control(layoutRoot, false);
}

void LayoutRebuilder::RebuildAll() {
    std::vector<RectTransform*> roots;
    for (Component* c : Registered()) {
        auto* rt = dynamic_cast<RectTransform*>(c->transform());
        if (!rt || !Usable(c)) continue;
        // Up to the outermost group that lays this one out.
        while (RectTransform* parent = rt->parentRectTransform()) {
            if (!HasGroup(parent)) break;
            rt = parent;
        }
        if (std::find(roots.begin(), roots.end(), rt) == roots.end()) roots.push_back(rt);
    }
    std::stable_sort(roots.begin(), roots.end(),
                     [](const RectTransform* a, const RectTransform* b) { return DepthOf(a) < DepthOf(b); });
    for (RectTransform* root : roots)
        ForceRebuildLayoutImmediate(root);
}

void LayoutRebuilder::Register(Component* controller) {
    auto& list = Registered();
    if (std::find(list.begin(), list.end(), controller) == list.end()) list.push_back(controller);
    UISystem::EnsureInstalled();
}

void LayoutRebuilder::Unregister(Component* controller) {
    auto& list = Registered();
    list.erase(std::remove(list.begin(), list.end(), controller), list.end());
}

const std::vector<Component*>& LayoutRebuilder::controllers() {
    return Registered();
}

}  // namespace th
