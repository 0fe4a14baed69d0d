#pragma once

#include <cstdint>
#include <vector>

#include "level/drag/BaseFunitureRayCast.h"
#include "level/furniture/Type.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/scene/EnumNames.h"
#include "platform/serial/Reflect.h"
#include "platform/tween/Tween.h"

namespace th {

// A book. It drags and lands like any piece; a tap on a book put in the room stands it up or lays it
// down (the turn is animated, and refused where the book would not fit in its new pose). Only a lying
// book can carry something on its cover.
class BookRaycast : public BaseFunitureRayCast {
public:
    enum class BookState : int32_t { stand = 0, lion = 1 };  // standing; lying
    enum class BookRotation : int32_t { horizontal = 0, vertical = 1 };

    // The bounds of a book's pose (kept for the designers).
    struct BookCollider {
        Vector3 Center;
        Vector3 Size;
        TH_FIELDS(Center, Size)
    };

    static constexpr float TurnTime = 0.3f;  // seconds a tap's turn takes

    float Hight = 0.0f;                         // kept for the designers; not read
    Vector3 StandVector = Vector3(0, 90, -90);  // the turn from lying to standing, degrees
    Quaternion standQua;                        // kept for the designers; not read
    Quaternion lionQaa{0, 0, 0, 0};             // the lying rotation; all zero: taken from the startup pose
    BookState _lastState = BookState::stand;    // kept for the designers; not read
    BookState _initstate = BookState::stand;    // the current pose; authored as the modelled one
    BookRotation _rotation = BookRotation::horizontal;
    std::vector<th::Type> StandList{th::Type::书架};  // kept for the designers; not read
    std::vector<th::Type> LionList;                   // kept for the designers; not read

    BookRaycast() = default;
    BookRaycast(const BookRaycast& other);

    BookState Initstate() const { return _initstate; }
    BookRotation Rotation() const { return _rotation; }
    void SetRotation(BookRotation rotation) { _rotation = rotation; }
    bool IsTurning() const { return turning_; }

    FunitureMessage InitFunMessage(int32_t idx) override;
    void Init(const FunitureMessage& message) override;
    void BeginDrag(const Ray& ray) override;
    // A tap on a book put in the room turns it; any other release is the ordinary one.
    void EndDrag(bool hasMove) override;

    // The world rotation of a pose.
    Quaternion PoseRotation(BookState state) const;
    // A book rests in its current pose: a book stood up keeps standing while it is dragged.
    Quaternion GetSetRotation() const override;
    // Stands the book up or lays it down at once: rotation, record and its own top.
    void SetInitstate(BookState state);
    // The tap's turn into the other pose; false (and the refusing sound) where it does not fit.
    bool Toggle();

protected:
    void Awake() override;

private:
    void ShowOwnTop();
    // The other pose's position: the book turned about its pivot, its bottom kept at its height.
    Vector3 SeatedPosition(Quaternion rotation);

    bool turning_ = false;
    Tween turn_;
    Tween lift_;
};

}  // namespace th

TH_ENUM(th::BookRaycast::BookState, stand, lion);
TH_ENUM(th::BookRaycast::BookRotation, horizontal, vertical);
