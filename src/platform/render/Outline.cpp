/*
 * Draws an outline by adding a mask and a fill material to the renderers below the object while
 * the component is enabled. Both belong to this instance and are shared by those renderers, so a
 * setter that updates the fill through SyncFill reaches them all at once. Renderers added later
 * are picked up at the next OnEnable.
 */
#include "platform/render/Outline.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/render/Renderer.h"

namespace th {

Outline::Outline() {
    MakeMaterials();
}

// The copy makes its own materials, so restyling it leaves the original alone. decorated_ starts
// empty, as the copy has not added anything to a renderer yet.
Outline::Outline(const Outline& other)
    : Behaviour(other), color_(other.color_), width_(other.width_), mode_(other.mode_) {
    MakeMaterials();
}

void Outline::MakeMaterials() {
    mask_ = std::make_shared<Material>(kMaskShader);
    mask_->SetName("OutlineMask (Instance)");
    fill_ = std::make_shared<Material>(kFillShader);
    fill_->SetName("OutlineFill (Instance)");
    SyncFill();
}

void Outline::SyncFill() {
    fill_->color = color_;
    fill_->SetFloat("_OutlineWidth", width_);
    fill_->SetInt("_ZTest", mode_ == Mode::OutlineAll ? 8 : 4);  // always / less-equal
}

void Outline::SetOutlineColor(Color c) {
    color_ = c;
    SyncFill();
}

void Outline::SetOutlineWidth(float pixels) {
    // Negative widths become 0.
    width_ = std::max(0.0f, pixels);
    SyncFill();
}

void Outline::SetOutlineMode(Mode mode) {
    mode_ = mode;
    SyncFill();
}

void Outline::OnEnable() {
    decorated_.clear();
    for (Renderer* r : gameObject()->GetComponentsInChildren<Renderer>(true)) {
        // A copied object brings its original's outline materials along; one outline per tree.
        std::vector<const Material*> stale;
        for (const auto& m : r->sharedMaterials())
            if (m && (m->shaderName() == kMaskShader || m->shaderName() == kFillShader))
                stale.push_back(m.get());
        for (const Material* m : stale)
            r->RemoveMaterial(m);
        r->AppendMaterial(mask_);
        r->AppendMaterial(fill_);
        // Remembered so that OnDisable visits exactly the renderers changed here, even if the tree
        // has changed since.
        decorated_.emplace_back(r);
    }
}

void Outline::OnDisable() {
    for (const Ptr<Renderer>& p : decorated_) {
        // A renderer that no longer exists gives null here and is skipped.
        if (Renderer* r = p.get()) {
            r->RemoveMaterial(mask_.get());
            r->RemoveMaterial(fill_.get());
        }
    }
    decorated_.clear();
}

}  // namespace th
