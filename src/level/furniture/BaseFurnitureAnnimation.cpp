/*
 * Drives a piece's drag feedback through tweens and material switches. Startup values are taken
 * once, and the glides bring the model back to the rest place recorded then. Timings and easing
 * come from the piece's drag tuning, or from the defaults when no piece is found. Fading works on
 * material copies that this component owns, made the first time a renderer is switched and reused
 * afterwards.
 */
#include "level/furniture/BaseFurnitureAnnimation.h"

#include <algorithm>
#include <string_view>

#include "config/DragConfig.h"
#include "level/furniture/BaseFurniture.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/log/Debug.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/CurveTraits.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"

namespace th {

TH_COMPONENT(BaseFurnitureAnnimation, _furniture, renderer, Model);

namespace {

// The outline highlight's own materials keep their settings.
bool IsOutlineMaterial(const Material& m) {
    // Matches part of the name, so an outline material with a suffix such as " (Instance)" is
    // still recognised.
    std::string_view name = m.name();
    return name.find("OutlineMask") != std::string_view::npos ||
           name.find("OutlineFill") != std::string_view::npos;
}

void MakeSeeThrough(Material& m) {
    m.SetFloat("_Mode", 3.0f);
    m.SetInt("_SrcBlend", static_cast<int>(BlendFactor::SrcAlpha));
    m.SetInt("_DstBlend", static_cast<int>(BlendFactor::OneMinusSrcAlpha));
    m.DisableKeyword("_ALPHATEST_ON");
    m.EnableKeyword("_ALPHABLEND_ON");
    m.DisableKeyword("_ALPHAPREMULTIPLY_ON");
    // Higher than the 2000 of the opaque state, so the piece is drawn after opaque things and
    // blends over them.
    m.SetRenderQueue(4000);
}

void MakeOpaque(Material& m) {
    m.SetFloat("_Mode", 0.0f);
    m.SetInt("_SrcBlend", static_cast<int>(BlendFactor::One));
    m.SetInt("_DstBlend", static_cast<int>(BlendFactor::Zero));
    m.EnableKeyword("_ALPHATEST_ON");
    m.DisableKeyword("_ALPHABLEND_ON");
    m.DisableKeyword("_ALPHAPREMULTIPLY_ON");
    m.SetRenderQueue(2000);
}

}  // namespace

// The running glide and the owned materials are left out. With its own list empty, a copy clones
// its materials on its first switch and so does not fade together with the original.
BaseFurnitureAnnimation::BaseFurnitureAnnimation(const BaseFurnitureAnnimation& other)
    : Behaviour(other),
      localPositon(other.localPositon),
      _setScale(other._setScale),
      _setRotation(other._setRotation),
      _furniture(other._furniture),
      renderer(other.renderer),
      Model(other.Model) {}

void BaseFurnitureAnnimation::Awake() {
    if (Model) localPositon = Model->localPosition();
    _setScale = transform()->localScale();
    _setRotation = transform()->rotation();
}

const BaseFurniture* BaseFurnitureAnnimation::Piece() const {
    if (_furniture) return _furniture.get();
    return GetComponent<BaseFurniture>();
}

// The tween is given only its end, so the model travels from wherever it stands at the call; it
// must already be displaced for a glide to show. The handle is kept because the return moves have
// to stop this glide and IsGlidingIn reports on it.
void BaseFurnitureAnnimation::PlayMoveRaycastPosion() {
    const BaseFurniture* piece = Piece();
    const DragConfig& config = piece ? piece->DragSettings() : BaseFurniture::DefaultConfig();
    if (Model) {
        playMoveRaycastPosionTween =
            DOLocalMove(Model.get(), localPositon, config.MovetoRaycastPosionTime).SetEase(config.DragType);
    }
    PlayCantPutFadeAnimation();
}

void BaseFurnitureAnnimation::ComeBankRaycastPosion() {
    // Two tweens on the model's local position would pull against each other, so the glide-in ends
    // before the return starts.
    if (playMoveRaycastPosionTween.IsActive()) {
        playMoveRaycastPosionTween.Kill();
        playMoveRaycastPosionTween = Tween();
    }
    const BaseFurniture* piece = Piece();
    const DragConfig& config = piece ? piece->DragSettings() : BaseFurniture::DefaultConfig();
    if (Model) DOLocalMove(Model.get(), localPositon, config.ComBackDragInitTime).SetEase(config.BankType);
}

void BaseFurnitureAnnimation::PlayMovePosion(Vector3 inputposion) {
    if (playMoveRaycastPosionTween.IsActive()) {
        playMoveRaycastPosionTween.Kill();
        playMoveRaycastPosionTween = Tween();
    }
    const BaseFurniture* piece = Piece();
    const DragConfig& config = piece ? piece->DragSettings() : BaseFurniture::DefaultConfig();
    // Moves the piece itself in world space, not just the model inside it.
    DOMove(transform(), inputposion, config.ComBackDragInitTime).SetEase(config.BankType);
}

void BaseFurnitureAnnimation::PlayPutRightAnimation() {
    if (!Model) return;
    const BaseFurniture* piece = Piece();
    const DragConfig& config = piece ? piece->DragSettings() : BaseFurniture::DefaultConfig();
    Transform* model = Model.get();
    // The settle starts after this method has returned, so its time and curve are copied now and
    // captured by value. It ends at scale 1, whatever scale the model had before.
    float settleTime = config.PutCurveBecomeSmollAnimationtime;
    AnimationCurve settleCurve = config.PutBecomeSmollCurve;
    DOScale(model, config.BigSize, config.PutCurveBecomeBigAnimationtime)
        .SetEase(config.PutBecomeBigCurve)
        .OnComplete(
            [model, settleTime, settleCurve] { DOScale(model, 1.0f, settleTime).SetEase(settleCurve); });
}

void BaseFurnitureAnnimation::PlayCantPutFadeAnimation() {
    SwitchMaterials(true);
}

void BaseFurnitureAnnimation::PlayCanPutFadeAnimation() {
    SwitchMaterials(false);
}

void BaseFurnitureAnnimation::BeStorageboxAnimation() {
    Debug::Log("播放收纳动画");
}

void BaseFurnitureAnnimation::SwitchMaterials(bool seeThrough) {
    for (const Ptr<Renderer>& r : renderer) {
        if (!r) continue;
        for (Material* m : OwnMaterials(r.get())) {
            if (seeThrough) {
                MakeSeeThrough(*m);
            } else {
                MakeOpaque(*m);
            }
        }
    }
}

std::vector<Material*> BaseFurnitureAnnimation::OwnMaterials(Renderer* r) {
    // The renderer's own copies, so pieces sharing a material do not fade together; the outline's
    // materials stay shared with the outline, which removes them again by identity.
    std::vector<std::shared_ptr<Material>> list = r->sharedMaterials();
    std::vector<Material*> out;
    bool replaced = false;
    for (std::shared_ptr<Material>& m : list) {
        if (!m || IsOutlineMaterial(*m)) continue;
        // Compared by identity: a copy made earlier is reused, while a shared original is cloned
        // for each renderer that uses it.
        bool own = std::any_of(ownMaterials_.begin(), ownMaterials_.end(),
                               [&m](const std::shared_ptr<Material>& o) { return o == m; });
        if (!own) {
            auto copy = std::make_shared<Material>(*m);
            copy->SetName(m->name() + " (Instance)");
            m = std::move(copy);
            // This list keeps the copy alive behind the raw pointers returned, and lets the next
            // call recognise it.
            ownMaterials_.push_back(m);
            replaced = true;
        }
        out.push_back(m.get());
    }
    // Slots are replaced in place, so skipped entries keep their positions. For wood and
    // OutlineMask, the first call sets wood (Instance) and OutlineMask and returns one material;
    // the second finds the copy and sets nothing.
    if (replaced) r->SetSharedMaterials(std::move(list));
    return out;
}

}  // namespace th
