#pragma once

#include <cstdint>
#include <vector>

#include "home/BrushConfig.h"
#include "level/play/LevelBrush.h"
#include "platform/core/Ptr.h"
#include "platform/math/Vector3.h"
#include "platform/render/Renderer.h"

namespace th {

class BrushButton;

// A paintable surface of a level room (a wall, a rug, a sofa): the renderers it repaints and the paints
// on offer. Its button opens the level's variant tray with the paints; the choice is bought once, then
// switched freely, and kept in the level save (ManagerSaver, taken at Init and written back with it).
class BrushManager : public LevelBrush {
public:
    static constexpr float xRotatAngle = 25.0f;  // every brush object leans back this far

    Vector3 baseRotate;                // the object's local rotation at start, with x set to the lean
    float EffectSize = 1.5f;           // scale of the sparkle played on a change
    std::vector<BrushConfig> configs;  // the paints; a paint's id is its position here
    std::vector<Ptr<Renderer>> MeshRenderers;
    Ptr<BrushButton> _button;

    // Binds the record and puts its paint on the surfaces.
    void Init(const BrushManagerSaver& managerSaver) override;
    // The tray's choice of paint `id`: bought when not owned (an unpayable paint changes nothing),
    // then applied with a sparkle at the button.
    void Open(int32_t id);
    // True when paint `id` is bought.
    bool Owns(int32_t id) const;

protected:
    void Start() override;

private:
    void Paint(int32_t id);
};

}  // namespace th
