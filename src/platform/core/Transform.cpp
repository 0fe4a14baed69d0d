/*
 * Keeps each object's local pose as the stored truth and derives world values from it on demand
 * through the parent chain. Every setter, world-space ones included, ends up writing local fields
 * and calling MarkDirty, which invalidates the whole subtree; localToWorldMatrix then rebuilds a
 * matrix only when it is next read. The same code maintains the hierarchy: a transform sits either
 * in its parent's child list or, as a root, in its scene's root list, and SetParent moves it
 * between them before reporting any change in activity.
 */
#include "platform/core/Transform.h"

#include <algorithm>
#include <atomic>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneData.h"
#include "platform/log/Debug.h"

namespace th {

namespace {

// One counter serves all transforms, so no two pose changes share a number. Zero is never handed
// out; it remains the version of a transform not yet changed.
uint64_t NextPoseVersion() {
    static uint64_t counter = 0;
    return ++counter;
}

// A parent axis scaled to zero yields a local scale of 0 instead of infinity or NaN.
float SafeDivide(float a, float b) {
    return b != 0.0f ? a / b : 0.0f;
}

}  // namespace

Transform::Transform(const Transform& other)
    : Component(other),
      localPosition_(other.localPosition_),
      localRotation_(other.localRotation_),
      localScale_(other.localScale_) {}

// Rewrites only the scene pointers; the scenes' root lists are left to DetachFromParent and
// AttachTo.
void Transform::SetSceneOfSubtree(Transform* t, SceneData* scene) {
    t->gameObject()->sceneData_ = scene;
    for (Transform* child : t->children_)
        SetSceneOfSubtree(child, scene);
}

// Descends even into children that are already dirty, because their version must still change for
// caches that compare it. The cost grows with the size of the subtree.
void Transform::MarkDirty() {
    worldDirty_ = true;
    localVersion_ = NextPoseVersion();
    for (Transform* child : children_)
        child->MarkDirty();
}

uint64_t Transform::poseVersion() const {
    return localVersion_;
}

void Transform::SetLocalPosition(Vector3 p) {
    localPosition_ = p;
    MarkDirty();
}

void Transform::SetLocalRotation(Quaternion q) {
    localRotation_ = q.normalized();
    MarkDirty();
}

void Transform::SetLocalScale(Vector3 s) {
    localScale_ = s;
    MarkDirty();
}

void Transform::SetLocalPositionAndRotation(Vector3 p, Quaternion q) {
    localPosition_ = p;
    localRotation_ = q.normalized();
    MarkDirty();
}

// Recursion climbs only as far as the nearest ancestor with a valid matrix. The reference points
// at the cached member, so a later rebuild changes what it shows.
const Matrix4x4& Transform::localToWorldMatrix() const {
    if (worldDirty_) {
        Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
        worldMatrix_ = parent_ ? parent_->localToWorldMatrix() * local : local;
        worldDirty_ = false;
    }
    return worldMatrix_;
}

Vector3 Transform::position() const {
    const Matrix4x4& m = localToWorldMatrix();
    return {m(0, 3), m(1, 3), m(2, 3)};
}

// Multiplied up the chain on each call rather than read from the matrix, where scale is mixed into
// the axes.
Quaternion Transform::rotation() const {
    return parent_ ? (parent_->rotation() * localRotation_).normalized() : localRotation_;
}

// With unrotated transforms, a parent scale of 2 and a local scale of (3, 1, 1) give (6, 2, 2).
// Skew from a rotated child under a non-uniform parent falls off the diagonal and is dropped.
Vector3 Transform::lossyScale() const {
    // Take the rotation out of the world matrix; what is left on the diagonal is the scale.
    Matrix4x4 unrotated = Matrix4x4::Rotate(Quaternion::Inverse(rotation())) * localToWorldMatrix();
    return {unrotated(0, 0), unrotated(1, 1), unrotated(2, 2)};
}

Vector3 Transform::InverseTransformPoint(Vector3 p) const {
    return localToWorldMatrix().inverse().MultiplyPoint3x4(p);
}

// Under an unrotated parent at x = 10 with scale 2, world x = 14 is stored as local x = 2.
void Transform::SetPosition(Vector3 p) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    MarkDirty();
}

void Transform::SetRotation(Quaternion q) {
    localRotation_ = (parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q).normalized();
    MarkDirty();
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    localRotation_ = (parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q).normalized();
    MarkDirty();
}

// A local delta is turned by the rotation but not scaled, so its length is in world units.
void Transform::Translate(Vector3 delta, bool worldSpace) {
    SetPosition(position() + (worldSpace ? delta : TransformDirection(delta)));
}

void Transform::Rotate(Vector3 eulerDeg, bool worldSpace) {
    Quaternion r = Quaternion::Euler(eulerDeg);
    if (worldSpace) {
        SetRotation(r * rotation());
    } else {
        SetLocalRotation(localRotation_ * r);
    }
}

// Turning 180 degrees about the y axis through (1, 0, 0) takes (3, 0, 0) to (-1, 0, 0): the offset
// (2, 0, 0) becomes (-2, 0, 0).
void Transform::RotateAround(Vector3 point, Vector3 axis, float angleDeg) {
    Quaternion q = Quaternion::AngleAxis(angleDeg, axis);
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}

void Transform::LookAt(Vector3 target, Vector3 worldUp) {
    Vector3 dir = target - position();
    if (dir.sqrMagnitude() == 0.0f) return;
    SetRotation(Quaternion::LookRotation(dir, worldUp));
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return const_cast<Transform*>(t);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

// Takes the first child matching each segment and never backtracks: if two children are named "a"
// and only the second holds "b", "a/b" returns null. An empty path also returns null.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view segment = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* child : current->children_) {
            if (child->gameObject()->name() == segment) {
                next = child;
                break;
            }
        }
        if (!next) return nullptr;
        current = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return current == this ? nullptr : const_cast<Transform*>(current);
}

bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    if (parent_) {
        auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
        return static_cast<int>(it - parent_->children_.begin());
    }
    SceneData* scene = gameObject()->sceneData_;
    if (!scene) return 0;
    auto it = std::find(scene->roots.begin(), scene->roots.end(), gameObject());
    return static_cast<int>(it - scene->roots.begin());
}

void Transform::SetSiblingIndex(int index) {
    auto move = [&](auto& list, auto* item) {
        auto it = std::find(list.begin(), list.end(), item);
        if (it == list.end()) return;
        list.erase(it);
        // Clamped after the erase, so the index counts the remaining items: moving A to 2 in [A,
        // B, C] gives [B, C, A].
        size_t at = static_cast<size_t>(std::clamp(index, 0, static_cast<int>(list.size())));
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), item);
    };
    if (parent_) {
        move(parent_->children_, this);
    } else if (SceneData* scene = gameObject()->sceneData_) {
        move(scene->roots, gameObject());
    }
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(1 << 30);
}

void Transform::DetachFromParent() {
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        parent_ = nullptr;
    } else if (SceneData* scene = gameObject()->sceneData_) {
        scene->RemoveRoot(gameObject());
    }
}

// Expects the transform to be detached already, and leaves marking the pose dirty to the caller.
// The index is ignored for roots, which are appended.
void Transform::AttachTo(Transform* newParent, int siblingIndex) {
    parent_ = newParent;
    if (newParent) {
        auto& siblings = newParent->children_;
        if (siblingIndex < 0 || siblingIndex >= static_cast<int>(siblings.size())) {
            siblings.push_back(this);
        } else {
            siblings.insert(siblings.begin() + siblingIndex, this);
        }
    } else if (SceneData* scene = gameObject()->sceneData_) {
        scene->roots.push_back(gameObject());
    }
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // IsChildOf counts the transform itself, so parenting to itself is refused too.
    if (newParent && newParent->IsChildOf(this)) {
        Debug::LogError("Cannot make '" + gameObject()->name() + "' a child of its own descendant '" +
                        newParent->gameObject()->name() + "'");
        return;
    }
    GameObject* go = gameObject();
    bool wasActive = go->activeInHierarchy();
    // The world pose must be read while the old parent is still attached.
    Vector3 worldPos = position();
    Quaternion worldRot = rotation();
    Vector3 worldScale = lossyScale();

    // Detaching comes first because a root is removed from the list of the scene it still points
    // to. With a null parent the scene stays the same, and AttachTo adds the object to its roots.
    DetachFromParent();
    if (newParent) SetSceneOfSubtree(this, newParent->gameObject()->sceneData_);
    AttachTo(newParent, -1);

    if (worldPositionStays) {
        if (newParent) {
            localPosition_ = newParent->InverseTransformPoint(worldPos);
            localRotation_ = (Quaternion::Inverse(newParent->rotation()) * worldRot).normalized();
            Vector3 ps = newParent->lossyScale();
            localScale_ = {SafeDivide(worldScale.x, ps.x), SafeDivide(worldScale.y, ps.y),
                           SafeDivide(worldScale.z, ps.z)};
        } else {
            localPosition_ = worldPos;
            localRotation_ = worldRot;
            localScale_ = worldScale;
        }
    }
    // Needed even when the local pose is kept, since a different parent changes the world pose.
    MarkDirty();
    OnParentChanged();

    bool nowActive = go->activeInHierarchy();
    if (Engine::lifecycleSuppressed()) return;
    if (!wasActive && nowActive) {
        Engine::OnBecameActive(go);
    } else if (wasActive && !nowActive) {
        Engine::OnBecameInactive(go);
    }
}

void Transform::DetachChildren() {
    // SetParent erases each child from children_, so the loop runs over a copy.
    auto copy = children_;
    for (Transform* child : copy)
        child->SetParent(nullptr, true);
}

}  // namespace th
