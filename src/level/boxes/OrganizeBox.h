#pragma once

#include <any>
#include <cstdint>
#include <optional>
#include <vector>

#include "level/boxes/OrganizeBoxMessage.h"
#include "level/drag/BaseFunitureRayCast.h"
#include "platform/tween/AnimationCurve.h"

namespace th {

class Animator;
class BaseFurniture;
class CurrentLevelColliderManager;
class GameObject;
class Transform;

// A box holding pieces the player has to place. Each tap on it, and each put of any piece, pops its
// next piece out at the spawn point (the box squashes and stretches, the piece grows out of it) once
// the previous one has left; emptied, it vanishes with a puff and finishes a step of the level. The
// first organize box of a level also decides the level's stars. Picked and tapped like a piece, never
// dragged.
class OrganizeBox : public BaseFunitureRayCast {
public:
    static constexpr float BornActionDelayTime = 1.0f;  // seconds before the box model shows

    Ptr<GameObject> Box;            // the box model
    float compressDuration = 0.5f;  // the squash; also the wait before a popped piece moves
    float restoreDuration = 0.5f;   // the stretch
    float endDuration = 0.25f;      // the settle
    Ptr<th::Animator> Animator;     // the box's opening animation, optional
    bool AnimatorEnd = false;       // the opening animation has played
    AnimationCurve scaleCurve = AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    float animationDuration = 0.3f;  // a popped piece's way to the spawn point and full size
    float m_boxShowTime = 0.0f;
    Ptr<GameObject> m_boxObj;                         // the child "SM_Box_01"
    bool m_bBorn = false;                             // the delayed appearance is pending
    std::vector<Ptr<BaseFurniture>> _baseFurnitures;  // every piece of this box
    Ptr<Transform> spawnPosion;                       // where a piece is handed out
    Ptr<Transform> funitureNode;                      // kept for the designers; not read
    Vector3 spawnPosonvector;                         // world position of spawnPosion at Init
    Ptr<CurrentLevelColliderManager> colloManager;    // kept for the designers; not read
    // The pieces still inside when the level was restored (made once, at the first Init).
    std::optional<std::vector<Ptr<BaseFurniture>>> _NotactiveFurnitures;
    int32_t currentPutid = 0;  // how many of those have been handed out since
    OrganizeBoxMessage ObMessage;

    OrganizeBox() = default;
    OrganizeBox(const OrganizeBox& other);

    using BaseFunitureRayCast::Init;
    // Restores the box (the level saver).
    virtual void Init(const OrganizeBoxMessage& message);
    void BeginDrag(const Ray& ray) override;
    void OnDrag(const Ray& ray) override;
    // The tap: hands out the next piece.
    void EndDrag(bool hasMove) override;
    // Any piece put anywhere: the same as a tap.
    void OnFuniturePut(const std::any& obj);

    // The level's stars over a star set: three times the share of this box's pieces in it, rounded down.
    int32_t CheckStar(const std::vector<int32_t>& lstStar) const;
    int32_t GetNotActiveCount() const;
    // How many actions of the level's step the box stands for.
    virtual int32_t GetDragCount() const;
    int32_t GetFunitureCount() const;

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    bool receivesUpdates() const override { return true; }

private:
    void HandOut(BaseFurniture* piece);
    void PlaySquash();
    bool listening_ = false;
};

}  // namespace th
