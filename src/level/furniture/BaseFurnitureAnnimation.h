#pragma once

#include <memory>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ptr.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/tween/Tween.h"

namespace th {

class BaseFurniture;
class Material;
class Renderer;
class Transform;

// A piece's drag feedback: the visible model glides after the piece when a drag starts and glides home
// on return, the piece turns see-through while it cannot be put and opaque when it lands, and a put
// ends with a short grow-and-settle. It also remembers the piece's startup scale and rotation, the rest
// pose the drag turns back to.
class BaseFurnitureAnnimation : public Behaviour {
public:
    Vector3 localPositon;     // the model's rest place (local), taken at startup
    Vector3 _setScale;        // the piece's local scale at startup
    Quaternion _setRotation;  // the piece's world rotation at startup
    Ptr<BaseFurniture> _furniture;
    std::vector<Ptr<Renderer>> renderer;  // renderers switched between see-through and opaque
    Ptr<Transform> Model;                 // the visible model, a child of the piece
    Tween playMoveRaycastPosionTween;     // the running glide-in

    BaseFurnitureAnnimation() = default;
    BaseFurnitureAnnimation(const BaseFurnitureAnnimation& other);

    Vector3 SetScale() const { return _setScale; }
    Quaternion SetRotation() const { return _setRotation; }

    virtual void PlayMoveRaycastPosion();
    virtual void PlayMovePosion(Vector3 inputposion);
    virtual void ComeBankRaycastPosion();
    virtual void PlayPutRightAnimation();
    virtual void PlayCantPutFadeAnimation();
    virtual void PlayCanPutFadeAnimation();
    void BeStorageboxAnimation();

    // Whether the model's glide-in after a drag start is still running.
    bool IsGlidingIn() const { return playMoveRaycastPosionTween.IsActive(); }

protected:
    void Awake() override;
    bool receivesUpdates() const override { return false; }

private:
    void SwitchMaterials(bool seeThrough);
    // The renderer's materials made its own (once), the outline's materials left out.
    std::vector<Material*> OwnMaterials(Renderer* r);
    const BaseFurniture* Piece() const;

    std::vector<std::shared_ptr<Material>> ownMaterials_;  // copies made for this piece
};

}  // namespace th
