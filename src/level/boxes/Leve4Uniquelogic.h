#pragma once

#include <any>
#include <cstdint>
#include <vector>

#include "level/boxes/OrganizeBox.h"
#include "platform/tween/AnimationCurve.h"

namespace th {

class CurrentLevelSaver;

// An organize box that lays all of a level's waiting pieces out in a row instead of handing them out
// one at a time: the player drags them straight from the row, the row closes up after every put, and
// once nothing waits the step is done. Restored with the level's organize boxes.
class Leve4Uniquelogic : public OrganizeBox {
public:
    std::vector<Ptr<BaseFunitureRayCast>> DragFuniture;  // the row, in order; empty: the pieces under it
    Ptr<CurrentLevelSaver> Saver;                        // kept for the designers; not read
    Ptr<Transform> StarPosion;                           // the first place of the row
    float Scape = 1.2f;                                  // from one place to the next, along world -z
    float MoveTime = 0.3f;                               // seconds a piece takes to move up the row
    AnimationCurve Curve = AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    Ptr<GameObject> Collider;  // kept for the designers; not read

    Leve4Uniquelogic() = default;
    Leve4Uniquelogic(const Leve4Uniquelogic& other);

    // The world position of place k of the row.
    Vector3 Place(int32_t k) const;
    using OrganizeBox::Init;
    // Lines up the waiting pieces (the box's record is not kept).
    void Init(const OrganizeBoxMessage& message) override;
    void BeginDrag(const Ray& ray) override;
    void OnDrag(const Ray& ray) override;
    // A tap on the row: readies its next waiting piece to be put.
    void EndDrag(bool hasMove) override;
    // Any piece put: the row closes up; with nothing left waiting the step is done.
    void OnRowPut(const std::any& putMsg);
    void LevelUIAddProgress(const std::any& obj);
    // The whole row is one action of its step.
    int32_t GetDragCount() const override { return 1; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // The row as authored, or the pieces under the object; the stars count them.
    void FillRow();
    bool listeningRow_ = false;
};

}  // namespace th
