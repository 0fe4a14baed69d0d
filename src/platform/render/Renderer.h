#pragma once

#include <memory>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/math/Bounds.h"
#include "platform/render/Material.h"

namespace th {

// Base of everything that draws an object: its materials (shared between renderers unless made
// per-renderer with `material()`), a sorting order and the contact-shadow cue.
class Renderer : public Behaviour {
public:
    Renderer() = default;
    // A copy shares the materials as they are; asking it for `material()` makes its own instance.
    Renderer(const Renderer& other);

    const std::shared_ptr<Material>& sharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> m);
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> list);
    // Adds or removes one material, keeping which of the others are this renderer's own.
    void AppendMaterial(std::shared_ptr<Material> m);
    void RemoveMaterial(const Material* m);

    // This renderer's own copy of its first material, made on first use (named "<name> (Instance)");
    // changes to it affect this renderer only.
    Material* material();
    // Every material made this renderer's own, as `material()` does for the first.
    std::vector<Material*> materials();

    int sortingOrder = 0;
    // Draws a soft dark blob on the surface below the object's footprint.
    bool contactShadow = true;

    // World-space box around what this renderer draws.
    virtual Bounds bounds() const = 0;

    // Active and enabled renderers, in the order they were enabled.
    static const std::vector<Renderer*>& allEnabled();

protected:
    void OnEnable() override;
    void OnDisable() override;
    bool receivesUpdates() const override { return false; }

private:
    std::shared_ptr<Material> MakeOwn(size_t index);

    std::vector<std::shared_ptr<Material>> materials_;
    std::vector<bool> owned_;  // materials_[i] is this renderer's own instance
};

}  // namespace th
