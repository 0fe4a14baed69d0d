#include "platform/ui/LayoutRebuilder.h"

#include <algorithm>

#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/ComponentCast.h"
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

// Within a layout pass every visited object is active, so enabled is all there is to check.
bool Enabled(Component* c) {
    auto* b = ComponentCast<Behaviour>(c);
    return !b || b->enabled();
}

// Calls fn on every enabled component of `rect` that is an Interface; returns how many there were.
template <class Interface, class Fn>
int ForEachEnabled(const RectTransform* rect, Fn&& fn) {
    int n = 0;
    for (const auto& c : rect->gameObject()->components()) {
        if (auto* i = ComponentCast<Interface>(c.get()); i && Enabled(c.get())) {
            fn(i);
            ++n;
        }
    }
    return n;
}

bool HasGroup(const RectTransform* rect) {
    return ForEachEnabled<ILayoutGroup>(rect, [](ILayoutGroup*) {}) > 0;
}

RectTransform* ActiveChild(Transform* child) {
    return child->gameObject()->activeSelf() ? ComponentCast<RectTransform>(child) : nullptr;
}

// Leaves first: a group sums children whose sizes are known. `rect` is active.
void Calculate(RectTransform* rect, bool horizontal) {
    int elements = ForEachEnabled<ILayoutElement>(rect, [](ILayoutElement*) {});
    if (elements == 0 && !HasGroup(rect)) return;
    for (Transform* child : rect->children()) {
        if (RectTransform* rc = ActiveChild(child)) Calculate(rc, horizontal);
    }
    ForEachEnabled<ILayoutElement>(rect, [&](ILayoutElement* e) {
        if (horizontal) {
            e->CalculateLayoutInputHorizontal();
        } else {
            e->CalculateLayoutInputVertical();
        }
    });
}

// Top first: a group sizes its children before they arrange theirs; an object's own size fitter
// runs before its group. `rect` is active.
void Control(RectTransform* rect, bool horizontal) {
    auto run = [&](ILayoutController* c) {
        if (horizontal) {
            c->SetLayoutHorizontal();
        } else {
            c->SetLayoutVertical();
        }
    };
    int controllers = ForEachEnabled<ILayoutSelfController>(rect, run);
    controllers += ForEachEnabled<ILayoutController>(rect, [&](ILayoutController* c) {
        if (!dynamic_cast<ILayoutSelfController*>(c)) run(c);
    });
    if (controllers == 0) return;
    for (Transform* child : rect->children()) {
        if (RectTransform* rc = ActiveChild(child)) Control(rc, horizontal);
    }
}

int DepthOf(const Transform* t) {
    int d = 0;
    for (; t->parent(); t = t->parent())
        ++d;
    return d;
}

}  // namespace

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* layoutRoot) {
    if (!layoutRoot || !layoutRoot->gameObject()->activeInHierarchy()) return;
    Calculate(layoutRoot, true);
    Control(layoutRoot, true);
    Calculate(layoutRoot, false);
    Control(layoutRoot, false);
}

void LayoutRebuilder::RebuildAll() {
    std::vector<RectTransform*> roots;
    for (Component* c : Registered()) {
        auto* rt = ComponentCast<RectTransform>(c->transform());
        if (!rt) continue;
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
