/*
 * Copies a live object tree and then wakes the copy. Clone first creates the objects with their
 * transforms, then fills in the components; meanwhile g_context points at a CloneContext in which
 * copied Ptrs register themselves. After both passes the registered Ptrs are looked up in the map
 * from original to copy and turned towards the new tree where they match. Place adds the choice of
 * scene, the parent and the pose, and activates last.
 */
#include "platform/core/Instantiate.h"

#include <unordered_map>

#include "platform/core/Engine.h"
#include "platform/core/Ptr.h"
#include "platform/core/SceneData.h"
#include "platform/log/Debug.h"

namespace th {

namespace {

// Lives on Clone's stack. copiedPtrs is keyed by the address of the copied Ptr, counterparts by
// the original's handle cell, which a freshly copied Ptr still shares.
struct CloneContext {
    std::unordered_map<PtrBase*, void (*)(PtrBase*, Object*)> copiedPtrs;
    std::unordered_map<const ObjectHandle*, Object*> counterparts;
};

// Non-null only while Clone copies and retargets; thread_local keeps Ptr copies made on other
// threads out of the recording.
thread_local CloneContext* g_context = nullptr;

}  // namespace

namespace detail {

// Needs an active recording, as g_context is not checked here; Ptr asks IsRecordingPtrCopies
// first. A Ptr assigned twice keeps one entry.
void RecordCopiedPtr(PtrBase* ptr, void (*retarget)(PtrBase*, Object*)) {
    g_context->copiedPtrs[ptr] = retarget;
}
void ForgetCopiedPtr(PtrBase* ptr) {
    g_context->copiedPtrs.erase(ptr);
}
bool IsRecordingPtrCopies() {
    return g_context != nullptr;
}

// Climbs from the component to the root noting sibling indices, then descends the copy by the same
// indices in reverse. For a component on child 0 of the root's child 2, path is {0, 2} and the
// walk takes child 2, then child 0. There the slot in the component list decides.
Component* CounterpartIn(const GameObject* originalRoot, GameObject* copyRoot, const Component* component) {
    if (!copyRoot || !component) return nullptr;
    std::vector<int> path;
    for (const Transform* t = component->transform(); t && t != originalRoot->transform(); t = t->parent()) {
        path.push_back(t->GetSiblingIndex());
    }
    Transform* at = copyRoot->transform();
    for (auto it = path.rbegin(); it != path.rend() && at; ++it)
        at = at->GetChild(*it);
    if (!at) return nullptr;
    const auto& originals = component->gameObject()->components();
    for (size_t i = 0; i < originals.size(); ++i) {
        if (originals[i].get() == component && i < at->gameObject()->components().size()) {
            return at->gameObject()->components()[i].get();
        }
    }
    return nullptr;
}

}  // namespace detail

// Does the copying for Instantiate; a friend of the object classes.
class ObjectCloner {
public:
    static GameObject* Clone(const GameObject* original, SceneData* scene) {
        CloneContext context;
        g_context = &context;
        Engine::SuppressLifecycle(true);
        std::vector<std::pair<const GameObject*, GameObject*>> pairs;
        GameObject* root = CopyObjects(original, nullptr, scene, pairs, context);
        for (auto& [src, dst] : pairs)
            CopyComponents(src, dst, context);
        // Point references into the original tree at the copy.
        auto copied = std::move(context.copiedPtrs);
        context.copiedPtrs.clear();
        // Walks the moved-out map, so registering or forgetting a Ptr meanwhile cannot disturb the
        // loop. A Ptr emptied since it was recorded finds no match.
        for (auto& [ptr, retarget] : copied) {
            auto it = context.counterparts.find(ptr->handle().get());
            if (it != context.counterparts.end()) retarget(ptr, it->second);
        }
        // Recording ends before OnCloned, so Ptrs copied there are not entered into a context
        // about to go out of scope.
        g_context = nullptr;
        for (auto& [src, dst] : pairs)
            for (auto& c : dst->components_)
                c->OnCloned();
        Engine::SuppressLifecycle(false);
        return root;
    }

    // Copies the tree, puts it under `parent` (or at the root) and wakes it.
    static GameObject* Place(const GameObject* original, Transform* parent, bool worldPositionStays,
                             const Vector3* position, const Quaternion* rotation) {
        SceneData* scene = parent ? parent->gameObject()->sceneData_ : Engine::sceneForNewObjects();
        const Transform* srcT = original->transform();
        Vector3 worldPos = srcT->position();
        Quaternion worldRot = srcT->rotation();
        GameObject* copy = Clone(original, scene);
        Transform* t = copy->transform_;
        if (parent) {
            scene->RemoveRoot(copy);
            t->parent_ = parent;
            parent->children_.push_back(t);
        }
        t->MarkDirty();
        // An explicit pose wins; position and rotation come as a pair. Otherwise the original's
        // world pose is restored for a parentless copy or on request: local x 2 under an
        // unrotated, unscaled parent at x 10 gives a root copy at x 12. In the remaining case the
        // copied local values stand.
        if (position) {
            t->SetPositionAndRotation(*position, *rotation);
        } else if (!parent || worldPositionStays) {
            t->SetPositionAndRotation(worldPos, worldRot);
        }
        t->OnParentChanged();
        // Waking comes after parenting and posing, so Awake sees the final place.
        Engine::ActivateIfActive(copy);
        return copy;
    }

private:
    static GameObject* CopyObjects(const GameObject* src, Transform* parent, SceneData* scene,
                                   std::vector<std::pair<const GameObject*, GameObject*>>& pairs,
                                   CloneContext& context) {
        GameObject* dst = Engine::NewGameObject(scene);
        dst->name_ = src->name_;
        dst->activeSelf_ = src->activeSelf_;
        dst->layer_ = src->layer_;
        dst->tag_ = src->tag_;
        context.counterparts[src->handle().get()] = dst;
        // The transform keeps its own type (a UI rectangle stays one).
        const Transform* srcT = src->transform_;
        std::unique_ptr<Component> t = srcT->cloner_ ? srcT->cloner_(*srcT) : nullptr;
        if (t) {
            auto* typed = static_cast<Transform*>(t.release());
            dst->ReplaceTransform(std::unique_ptr<Transform>(typed), srcT->cloner_);
        }
        dst->transform_->localPosition_ = srcT->localPosition_;
        dst->transform_->localRotation_ = srcT->localRotation_;
        dst->transform_->localScale_ = srcT->localScale_;
        context.counterparts[srcT->handle().get()] = dst->transform_;
        if (parent) {
            scene->RemoveRoot(dst);
            dst->transform_->parent_ = parent;
            parent->children_.push_back(dst->transform_);
        }
        pairs.emplace_back(src, dst);
        for (Transform* child : srcT->children_)
            CopyObjects(child->gameObject(), dst->transform_, scene, pairs, context);
        return dst;
    }

    static void CopyComponents(const GameObject* src, GameObject* dst, CloneContext& context) {
        // Slot 0 is the transform, already handled by CopyObjects.
        for (size_t i = 1; i < src->components_.size(); ++i) {
            const Component* c = src->components_[i].get();
            std::unique_ptr<Component> copy = c->cloner_ ? c->cloner_(*c) : nullptr;
            if (!copy) {
                Debug::LogError("Instantiate: a component of '" + src->name() + "' cannot be copied");
                continue;
            }
            context.counterparts[c->handle().get()] = copy.get();
            copy->gameObject_ = dst;
            // Carried over so that the copy can itself be instantiated later.
            copy->cloner_ = c->cloner_;
            dst->components_.push_back(std::move(copy));
        }
    }
};

GameObject* Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays) {
    if (!original) {
        Debug::LogError("The object you want to instantiate is null.");
        return nullptr;
    }
    return ObjectCloner::Place(original, parent, worldPositionStays, nullptr, nullptr);
}

GameObject* Instantiate(const GameObject* original, Vector3 position, Quaternion rotation,
                        Transform* parent) {
    if (!original) {
        Debug::LogError("The object you want to instantiate is null.");
        return nullptr;
    }
    return ObjectCloner::Place(original, parent, false, &position, &rotation);
}

}  // namespace th
