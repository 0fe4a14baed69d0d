/*
 * Sends a row of arrowheads and a finger along a curve that is rebuilt each frame, so both ends
 * may move. Awake fills two parallel lists, the heads and their progress, with copies of the
 * prefab or with heads already under ArrowRoot. Update first sets start_, control_ and end_, which
 * Point and Direction read, then advances and places each head and finally the finger.
 */
#include "fx/Arrowhead.h"

#include <algorithm>

#include "platform/core/Instantiate.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"

namespace th {

TH_COMPONENT(Arrowhead, Fingure, EndTransform, ArrowPrefab, arrowCount, arcHeight, arrowSpeed, fingerSpeed,
             mainCamera, ArrowRoot, fingerProgress, init);

Vector3 Arrowhead::CalculateBezierPoint(float t, Vector3 start, Vector3 control, Vector3 end) {
    const float u = 1.0f - t;
    return start * (u * u) + control * (2.0f * u * t) + end * (t * t);
}

void Arrowhead::Awake() {
    const int count = std::max(arrowCount, 0);
    arrows.assign(static_cast<size_t>(count), nullptr);
    arrowProgress.assign(static_cast<size_t>(count), 0.0f);
    // Four heads start at 0, 0.25, 0.5 and 0.75. A count of 0 skips the loop, so nothing is
    // divided by zero.
    for (int i = 0; i < count; ++i)
        arrowProgress[static_cast<size_t>(i)] = static_cast<float>(i) / static_cast<float>(count);
    if (!ArrowRoot) return;
    Transform* root = ArrowRoot->transform();
    if (root->childCount() == 0) {
        if (!ArrowPrefab) return;
        for (int i = 0; i < count; ++i) {
            GameObject* copy = Instantiate(ArrowPrefab.get(), root, false);
            copy->SetActive(true);
            arrows[static_cast<size_t>(i)] = copy;
        }
        // Hidden only after the copying, so the template does not show beside its copies.
        ArrowPrefab->SetActive(false);
        return;
    }
    // A copy of an arrow that already made its heads takes them over; they show from the first frame.
    const int taken = std::min(count, root->childCount());
    // With fewer children than arrowCount the remaining entries stay null and Update passes over
    // them. Each adopted head is hidden until Update has placed it, so it never shows at its old
    // spot.
    for (int i = 0; i < taken; ++i) {
        GameObject* head = root->GetChild(i)->gameObject();
        head->SetActive(false);
        arrows[static_cast<size_t>(i)] = head;
    }
}

// Wraps by subtracting 1 instead of resetting to 0: 0.95 plus 0.1 gives 0.05. Keeping the excess
// is what preserves the spacing between heads. One subtraction is enough for steps up to 1.
float Arrowhead::Advance(float progress, float step) {
    progress += step;
    if (progress > 1.0f) progress -= 1.0f;
    return progress;
}

Vector3 Arrowhead::Point(float t) const {
    return CalculateBezierPoint(t, start_, control_, end_);
}

// Approximates the tangent by a short step ahead. Near t = 1 it samples slightly past the end,
// where the formula still holds. The result is not normalised.
Vector3 Arrowhead::Direction(float t) const {
    return Point(t + 0.01f) - Point(t);
}

void Arrowhead::Update() {
    start_ = transform()->position();
    end_ = EndTransform ? EndTransform->position() : start_;
    // The curve does not reach its control point: at t = 0.5 it has risen by half of arcHeight, so
    // 2 lifts the middle 1 unit above the straight line.
    control_ = (start_ + end_) * 0.5f + Vector3::up() * arcHeight;
    const float dt = Time::deltaTime();
    for (size_t i = 0; i < arrows.size() && i < arrowProgress.size(); ++i) {
        // Advanced before the null check, so the slot of a missing head keeps its place in the
        // row.
        arrowProgress[i] = Advance(arrowProgress[i], dt * arrowSpeed);
        GameObject* head = arrows[i].get();
        if (!head) continue;
        Transform* t = head->transform();
        t->SetPosition(Point(arrowProgress[i]));
        const Vector3 along = Direction(arrowProgress[i]);
        // When the curve shrinks to a point there is no direction to face, so the head keeps its
        // last rotation. The -90 degree tilt acts in the head's own axes, before the turn along
        // the arc.
        if (along.magnitude() > 0.00001f)
            t->SetRotation(Quaternion::LookRotation(along.normalized()) *
                           Quaternion::Euler(-90.0f, 0.0f, 0.0f));
        if (!head->activeSelf()) head->SetActive(true);
    }
    fingerProgress = Advance(fingerProgress, dt * fingerSpeed);
    PlaceFinger();
}

void Arrowhead::PlaceFinger() {
    if (!Fingure) return;
    Fingure->SetPosition(Point(fingerProgress));
    const Vector3 along = Direction(fingerProgress);
    const float aboutZ = Quaternion::LookRotation(Vector3::forward(), along).eulerAngles().z;
    Fingure->SetRotation(Quaternion::Euler(0.0f, 0.0f, aboutZ));
    // Comes last, so a set camera decides the finger's rotation; without one the turn about Z
    // stands.
    if (mainCamera) {
        Transform* camera = mainCamera->transform();
        Fingure->LookAt(camera->position(), camera->up());
    }
}

}  // namespace th
