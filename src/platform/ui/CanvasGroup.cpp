/*
 * Works out the opacity and input state in force at an object by climbing from it through its
 * ancestors and combining the enabled groups met on the way. One walker does the climbing, and
 * each query hands it a visitor: alpha multiplies through the groups, while the two switches end
 * the walk at the first refusal.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/core/GameObject.h"
#include "platform/math/Mathf.h"
#include "platform/ui/ComponentCast.h"

namespace th {

namespace {

// Visits the enabled groups from `go` upwards until one ignores its parents; `visit` returns false
// to stop early.
template <class Visit>
void WalkGroups(const GameObject* go, Visit&& visit) {
    for (const Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
        bool stop = false;
        for (const auto& c : t->gameObject()->components()) {
            CanvasGroup* g = ComponentCast<CanvasGroup>(c.get());
            if (!g || !g->enabled()) continue;
            if (!visit(*g)) return;
            // The climb ends only after this object's remaining components are seen, so sibling
            // groups still count.
            if (g->ignoreParentGroups) stop = true;
        }
        if (stop) return;
    }
}

}  // namespace

void CanvasGroup::SetAlpha(float a) {
    alpha_ = Mathf::Clamp01(a);
}

float CanvasGroup::EffectiveAlpha(const GameObject* go) {
    float a = 1.0f;
    WalkGroups(go, [&](const CanvasGroup& g) {
        a *= g.alpha();
        return true;
    });
    return a;
}

bool CanvasGroup::EffectiveInteractable(const GameObject* go) {
    bool allowed = true;
    WalkGroups(go, [&](const CanvasGroup& g) {
        if (!g.interactable) allowed = false;
        return allowed;
    });
    return allowed;
}

bool CanvasGroup::EffectiveBlocksRaycasts(const GameObject* go) {
    bool blocks = true;
    WalkGroups(go, [&](const CanvasGroup& g) {
        if (!g.blocksRaycasts) blocks = false;
        return blocks;
    });
    return blocks;
}

}  // namespace th
