#pragma once

#include <memory>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ptr.h"
#include "platform/math/Color.h"
#include "platform/render/Material.h"

namespace th {

class Renderer;

// A clear coloured rim around an object (pieces left in a wrong place). While enabled it adds its two
// materials, "OutlineMask" and "OutlineFill", to every renderer below it; the renderer draws the
// mask into the stencil and the fill as a widened silhouette around it.
class Outline : public Behaviour {
public:
    enum class Mode {
        OutlineAll,      // the rim shows through whatever stands in front
        OutlineVisible,  // only where the rim itself is visible
    };

    Outline();
    Outline(const Outline& other);

    Color outlineColor() const { return color_; }
    void SetOutlineColor(Color c);
    float outlineWidth() const { return width_; }  // pixels
    void SetOutlineWidth(float pixels);
    Mode outlineMode() const { return mode_; }
    void SetOutlineMode(Mode mode);

    const std::shared_ptr<Material>& maskMaterial() const { return mask_; }
    const std::shared_ptr<Material>& fillMaterial() const { return fill_; }

    // Names and shaders of the outline's own materials.
    static constexpr const char* kMaskShader = "Outline/Mask";
    static constexpr const char* kFillShader = "Outline/Fill";

protected:
    void OnEnable() override;
    void OnDisable() override;
    bool receivesUpdates() const override { return false; }

private:
    void MakeMaterials();
    void SyncFill();

    Color color_{1.0f, 0.35f, 0.3f, 1.0f};
    float width_ = 4.0f;
    Mode mode_ = Mode::OutlineAll;
    std::shared_ptr<Material> mask_;
    std::shared_ptr<Material> fill_;
    std::vector<Ptr<Renderer>> decorated_;
};

}  // namespace th
